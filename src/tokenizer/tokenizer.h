// The line tokenizer: every typed line is split at once into a queue of
// tokens, from which the prompts take their answers.
#pragma once

#include <cstdint>

namespace kinkit {

enum cclty : int16_t {
  uknccl,  // any character of no other class
  lwaccl,  // lower-case letter or underscore
  upaccl,  // upper-case letter
  digccl,  // decimal digit
  qtmccl,  // quote mark
  dlmccl,  // delimiter
  aopccl,  // arithmetic operator
  ropccl,  // relational operator
  blkccl,  // blank
  eolccl,  // end of line (never in the table)
};

enum tknty : int16_t {
  tknstn,  // one character of class uknccl
  tkfv,    // word beginning with an upper-case letter
  tkbv,    // word beginning with a lower-case letter or underscore
  tknb,    // run of decimal digits
  tklt,    // quoted literal, quote marks excluded
  tkdm,    // delimiter or operator
  tkeol,   // end of the line, always the last token
};

struct token {
  int16_t ty;  // tknty
  int16_t bg;  // index in line of the first character
  int16_t lg;  // number of characters
};

constexpr int linesz = 80;  // 79 characters and the terminating zero
constexpr int ntkmx = 99;

extern const char* const cclnm[10];
extern const char* const tktynm[7];  // by type; tknstn has "stn"

extern cclty chclss[256];
extern char line[linesz];
extern int16_t chx;
extern char chv, lchv;
extern cclty chcl;
extern token tk[ntkmx];
extern int16_t ntk;
extern int16_t itk;

// Developer traces; nothing in the program sets them.
extern int16_t dbgccl, dbgprs, dbgsyp, syxecho;

void izchclss();
void asgccl(const char* ssg, cclty ccv);
int16_t rdandpr();
void nxch();
void newtkn(tknty tktyp);
void endtkn();
void gettk(int16_t t, char* v);    // v holds tk[t].lg + 1 bytes
int16_t tkt(tknty t, char* v);     // v as for gettk
int16_t tkv(const char* v);
int16_t intk(int16_t* j);

}  // namespace kinkit

// The line tokenizer: every typed line is split at once into a queue of
// tokens, from which the prompts take their answers.
#pragma once

#include <cstdint>

namespace kinkit {

/// Character classes.
enum cclty : int16_t {
  uknccl,  ///< any character of no other class
  lwaccl,  ///< lower-case letter or underscore
  upaccl,  ///< upper-case letter
  digccl,  ///< decimal digit
  qtmccl,  ///< quote mark
  dlmccl,  ///< delimiter
  aopccl,  ///< arithmetic operator
  ropccl,  ///< relational operator
  blkccl,  ///< blank
  eolccl,  ///< end of line (never in the table)
};

/// Token types.
enum tknty : int16_t {
  tknstn,  ///< one character of class uknccl
  tkfv,    ///< word beginning with an upper-case letter
  tkbv,    ///< word beginning with a lower-case letter or underscore
  tknb,    ///< run of decimal digits
  tklt,    ///< quoted literal, quote marks excluded
  tkdm,    ///< delimiter or operator
  tkeol,   ///< end of the line, always the last token
};

/// One token of the line.
struct token {
  int16_t ty;  ///< tknty
  int16_t bg;  ///< index in line of the first character
  int16_t lg;  ///< number of characters
};

/// Characters of a line: 79 and the terminating zero.
constexpr int linesz = 80;
/// Tokens a line can hold.
constexpr int ntkmx = 99;

/// The tokenizer's state: the character classes, the line read last and its
/// token queue.
struct tokenizer_state {
  cclty chclss[256] = {};   ///< class of every byte (izchclss)
  char line[linesz] = {};   ///< the line read last
  int16_t chx = -1;         ///< index in line of the character at hand
  char chv = ' ';           ///< that character
  char lchv = ' ';          ///< the one before it
  cclty chcl = blkccl;      ///< the class of chv
  token tk[ntkmx] = {};     ///< the line's tokens, tk[ntk] the end of the line
  int16_t ntk = -1;         ///< index of the last token
  int16_t itk = 0;          ///< index of the next token to take
};
/// The one tokenizer state.
extern tokenizer_state tokens;

/// Fills the class table.
void izchclss();
/// Gives every character of ssg the class ccv.
void asgccl(const char* ssg, cclty ccv);
/// Reads a line and splits it into tokens; 0 at end of input.
int16_t rdandpr();
/// Splits the line from index from into tokens after tk[ntk], the
/// end-of-line token last.
void splitln(int16_t from);
/// Steps to the next character of the line.
void nxch();
/// Begins a token of type tktyp at the character at hand.
void newtkn(tknty tktyp);
/// Ends the last token before the character at hand.
void endtkn();
/// The text of token t into v (tk[t].lg + 1 bytes).
void gettk(int16_t t, char* v);
/// Takes the pending token when it is of type t, its text into v (as for gettk); else 0.
int16_t tkt(tknty t, char* v);
/// Takes the pending token when its text is v; else 0.
int16_t tkv(const char* v);
/// Takes the pending number token, its low 16 bits into *j; else 0.
int16_t intk(int16_t* j);

}  // namespace kinkit

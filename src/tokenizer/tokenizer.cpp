/*
 * Splits a typed line into typed tokens and hands them out one by one, all through the shared
 * state in tokens. izchclss has to fill the class table before the first line is read. rdandpr
 * then reads a line and calls splitln, which walks it with nxch and records each token between
 * newtkn and endtkn. The takers tkt, tkv and intk move itk on only when the token matches, so a
 * caller can try one after another.
 */
#include "tokenizer/tokenizer.h"

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace kinkit {

tokenizer_state tokens;

namespace {

// Digits continue a word but do not begin one: "x1" is one token, "3rd" is two.
bool in_word() { return tokens.chcl == lwaccl || tokens.chcl == upaccl || tokens.chcl == digccl; }

// The token at itk, or none when nothing is left to take.
const token* pending_token() {
  // itk may stand past ntk, where the task loop puts it to discard the rest of a line.
  if (tokens.itk < 0 || tokens.itk > tokens.ntk) return nullptr;
  return &tokens.tk[tokens.itk];
}

}  // namespace

void asgccl(const char* ssg, cclty ccv) {
  // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
  for (int i = 0; ssg[i] != '\0'; ++i) tokens.chclss[static_cast<unsigned char>(ssg[i])] = ccv;
}

void izchclss() {
  for (cclty& c : tokens.chclss) c = uknccl;
  asgccl("abcdefghijklmnopqrstuvwxyz_", lwaccl);
  asgccl("ABCDEFGHIJKLMNOPQRSTUVWXYZ", upaccl);
  asgccl("0123456789", digccl);
  asgccl("(),.{}[]|:;", dlmccl);
  asgccl("<=>", ropccl);
  asgccl("+-/*", aopccl);
  asgccl(" ", blkccl);
  asgccl("'", qtmccl);
}

void nxch() {
  tokens.chx += 1;
  tokens.lchv = tokens.chv;
  tokens.chv = tokens.line[tokens.chx];
  if (tokens.chv == '\0' || tokens.chv == '\n')
    tokens.chcl = eolccl;
  else
    tokens.chcl = tokens.chclss[static_cast<unsigned char>(tokens.chv)];
}

void newtkn(tknty tktyp) {
  tokens.ntk += 1;
  tokens.tk[tokens.ntk].ty = tktyp;
  tokens.tk[tokens.ntk].bg = tokens.chx;
  tokens.tk[tokens.ntk].lg = 0;
}

void endtkn() {
  token& t = tokens.tk[tokens.ntk];
  t.lg = static_cast<int16_t>(tokens.chx - t.bg);
}

int16_t rdandpr() {
  std::string s;
  // Returning before anything is stored keeps the old line and its pending tokens at end of input.
  if (!read_line(s, linesz - 1)) return 0;
  std::memcpy(tokens.line, s.data(), s.size());
  tokens.line[s.size()] = '\0';
  tokens.ntk = -1;
  splitln(0);
  tokens.itk = 0;
  return 1;
}

void splitln(int16_t from) {
  // One before the start, because nxch advances before it reads.
  tokens.chx = static_cast<int16_t>(from - 1);
  tokens.chcl = blkccl;
  tokens.chv = ' ';
  nxch();
  while (tokens.chcl != eolccl) {
    switch (tokens.chcl) {
      case lwaccl:
      case upaccl:
        newtkn(tokens.chcl == lwaccl ? tkbv : tkfv);
        while (in_word()) nxch();
        endtkn();
        break;
      case digccl:
        newtkn(tknb);
        while (tokens.chcl == digccl) nxch();
        endtkn();
        break;
      case qtmccl:
        nxch();
        newtkn(tklt);
        // A literal without its closing quote ends with the line.
        while (tokens.chcl != qtmccl && tokens.chcl != eolccl) nxch();
        endtkn();
        if (tokens.chcl == qtmccl) nxch();
        break;
      case dlmccl:
        newtkn(tkdm);
        nxch();
        // ":-" is one token, though its two characters are of different classes.
        if (tokens.lchv == ':' && tokens.chv == '-') nxch();
        endtkn();
        break;
      case aopccl:
        newtkn(tkdm);
        nxch();
        endtkn();
        break;
      case ropccl:
        newtkn(tkdm);
        nxch();
        // At most two operators join, so "<=>" gives "<=" and ">".
        if (tokens.chcl == ropccl) nxch();
        endtkn();
        break;
      case blkccl:
        while (tokens.chcl == blkccl) nxch();
        break;
      default:
        newtkn(tknstn);
        nxch();
        endtkn();
        break;
    }
  }
  // A line of 79 single characters fills 80 of the 99 entries with this one.
  newtkn(tkeol);
  endtkn();
}

void gettk(int16_t t, char* v) {
  std::memcpy(v, tokens.line + tokens.tk[t].bg, static_cast<std::size_t>(tokens.tk[t].lg));
  v[tokens.tk[t].lg] = '\0';
}

int16_t tkt(tknty t, char* v) {
  const token* p = pending_token();
  if (!p || p->ty != t) return 0;
  gettk(tokens.itk, v);
  tokens.itk += 1;
  return 1;
}

int16_t tkv(const char* v) {
  const token* p = pending_token();
  if (!p) return 0;
  // Comparing lengths first stops "o" from matching "on". An empty v matches a token of length 0,
  // such as the end of the line.
  if (std::strlen(v) != static_cast<std::size_t>(p->lg)) return 0;
  if (std::memcmp(v, tokens.line + p->bg, static_cast<std::size_t>(p->lg)) != 0) return 0;
  tokens.itk += 1;
  return 1;
}

int16_t intk(int16_t* j) {
  char v[linesz];
  if (!tkt(tknb, v)) return 0;
  // Only the low 16 bits are kept, so any number of digits is safe.
  uint32_t n = 0;
  // Reducing at each digit gives the same low bits as reducing at the end: 65537 yields 1, and
  // 65535 is stored as -1.
  for (const char* p = v; *p; ++p) n = (n * 10u + static_cast<uint32_t>(*p - '0')) & 0xffffu;
  *j = static_cast<int16_t>(n);
  return 1;
}

}  // namespace kinkit

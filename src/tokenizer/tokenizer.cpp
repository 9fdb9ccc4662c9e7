#include "tokenizer/tokenizer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace kinkit {

const char* const cclnm[10] = {"ukn", "lwa", "upa", "dig", "qtm",
                               "dlm", "aop", "rop", "bkl", "eol"};
const char* const tktynm[7] = {"stn", "FVAR", "bvar", "nbr", "lit", "dlm", "eol"};

cclty chclss[256];
char line[linesz];
int16_t chx = -1;
char chv = ' ', lchv = ' ';
cclty chcl = blkccl;
token tk[ntkmx];
int16_t ntk = -1;
int16_t itk = 0;

int16_t dbgccl = 0, dbgprs = 0, dbgsyp = 0, syxecho = 0;

namespace {

bool in_word() { return chcl == lwaccl || chcl == upaccl || chcl == digccl; }

// The token at itk, or none when nothing is left to take.
const token* pending_token() {
  if (itk < 0 || itk > ntk) return nullptr;
  return &tk[itk];
}

}  // namespace

void asgccl(const char* ssg, cclty ccv) {
  for (int i = 0; ssg[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(ssg[i]);
    chclss[c] = ccv;
    if (dbgccl) std::printf("%d %c %d %d\n", i, ssg[i], c, ccv);
  }
}

void izchclss() {
  for (cclty& c : chclss) c = uknccl;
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
  chx += 1;
  lchv = chv;
  chv = line[chx];
  if (chv == '\0' || chv == '\n')
    chcl = eolccl;
  else
    chcl = chclss[static_cast<unsigned char>(chv)];
  if (dbgccl)
    std::printf("\n %d->%c=%d of  %d  %s", chx, chv, static_cast<unsigned char>(chv), chcl,
                cclnm[chcl]);
}

void newtkn(tknty tktyp) {
  ntk += 1;
  tk[ntk].ty = tktyp;
  tk[ntk].bg = chx;
  tk[ntk].lg = 0;
  if (dbgprs == 2) std::printf("\n newtk %d %d %d", ntk, tktyp, chx);
}

void endtkn() {
  token& t = tk[ntk];
  t.lg = static_cast<int16_t>(chx - t.bg);
  if (dbgprs) {
    char v[linesz];
    gettk(ntk, v);
    std::printf("endtk %d : %d %s at %d  %d  %s\n", ntk, t.ty, tktynm[t.ty], t.bg, t.lg, v);
  }
}

int16_t rdandpr() {
  std::string s;
  if (!read_line(s, linesz - 1)) return 0;
  std::memcpy(line, s.data(), s.size());
  line[s.size()] = '\0';
  if (syxecho) std::printf("%s\n", line);

  chx = -1;
  chcl = blkccl;
  chv = ' ';
  ntk = -1;
  nxch();
  while (chcl != eolccl) {
    switch (chcl) {
      case lwaccl:
      case upaccl:
        newtkn(chcl == lwaccl ? tkbv : tkfv);
        while (in_word()) nxch();
        endtkn();
        break;
      case digccl:
        newtkn(tknb);
        while (chcl == digccl) nxch();
        endtkn();
        break;
      case qtmccl:
        nxch();
        newtkn(tklt);
        // A literal without its closing quote ends with the line.
        while (chcl != qtmccl && chcl != eolccl) nxch();
        endtkn();
        if (chcl == qtmccl) nxch();
        break;
      case dlmccl:
        newtkn(tkdm);
        nxch();
        if (lchv == ':' && chv == '-') nxch();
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
        if (chcl == ropccl) nxch();
        endtkn();
        break;
      case blkccl:
        while (chcl == blkccl) nxch();
        break;
      default:
        newtkn(tknstn);
        nxch();
        endtkn();
        break;
    }
  }
  newtkn(tkeol);
  endtkn();
  itk = 0;
  return 1;
}

void gettk(int16_t t, char* v) {
  std::memcpy(v, line + tk[t].bg, static_cast<std::size_t>(tk[t].lg));
  v[tk[t].lg] = '\0';
  if (dbgsyp == 2) std::printf("%s\n", v);
}

int16_t tkt(tknty t, char* v) {
  if (dbgsyp) std::printf("at %d looking for tkty %d %s", itk, t, tktynm[t]);
  const token* p = pending_token();
  if (!p || p->ty != t) {
    if (dbgsyp) {
      int16_t found = p ? p->ty : int16_t{tkeol};
      std::printf("failed found %d  %s\n", found, tktynm[found]);
    }
    return 0;
  }
  gettk(itk, v);
  if (dbgsyp) std::printf(" found %d  %s=%s\n", t, tktynm[t], v);
  itk += 1;
  return 1;
}

int16_t tkv(const char* v) {
  if (dbgsyp) std::printf("at %d looking for %s", itk, v);
  const token* p = pending_token();
  if (!p) return 0;
  if (std::strlen(v) != static_cast<std::size_t>(p->lg)) {
    if (dbgsyp) std::printf(" differnt lengths");
    return 0;
  }
  if (std::memcmp(v, line + p->bg, static_cast<std::size_t>(p->lg)) != 0) {
    if (dbgsyp) std::printf(" failed\n");
    return 0;
  }
  if (dbgsyp) std::printf("at %d found value %s\n", itk, v);
  itk += 1;
  return 1;
}

int16_t intk(int16_t* j) {
  char v[linesz];
  if (!tkt(tknb, v)) return 0;
  // Only the low 16 bits are kept, so any number of digits is safe.
  uint32_t n = 0;
  for (const char* p = v; *p; ++p) n = (n * 10u + static_cast<uint32_t>(*p - '0')) & 0xffffu;
  *j = static_cast<int16_t>(n);
  return 1;
}

}  // namespace kinkit

#include "relationship/terms.h"

#include <cstdlib>
#include <cstring>

#include "platform/format.h"

namespace kinkit {

// Longest term: "spouse:" + "-32769 cousin 65535 removed" (34 characters).
static_assert(rlmx > 34);

namespace {

terms ts;

char* putstr(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

}  // namespace

terms& trmst() { return ts; }

char gnsvrl(int lv, char sx, const char* mv, const char* fv, char* rln) {
  const char* w = sx == 'M' ? mv : fv;
  char* p = rln;
  if (lv >= 4) p = putint(p, long{lv} - 2);
  p = putstr(p, lv >= 3 ? "great grand " : lv == 2 ? "grand " : "");
  *putstr(p, w) = '\0';
  return sx;
}

char gncnrl(int up, int dw, char* rln) {
  char* p = putint(rln, long{up < dw ? up : dw} - 1);
  p = putstr(p, " cousin");
  if (up != dw) {
    *p++ = ' ';
    p = putint(p, std::labs(long{up} - dw));
    p = putstr(p, " removed");
  }
  *p = '\0';
  return ' ';
}

char gnfmrl(const reltyp* r, char* rlship) {
  int gu = r->gu, gd = r->gd;
  char sx = r->sex;
  if (gu == 0 && gd != 0) return gnsvrl(gd, sx, "son", "daughther", rlship);
  if (gd == 0) return gnsvrl(gu, sx, "father", "mother", rlship);
  if (gd == 1 && gu == 1) return gnsvrl(0, sx, "brother", "sister", rlship);
  if (gd == 1) return gnsvrl(gu - 1, sx, "uncle", "aunt", rlship);
  if (gu == 1) return gnsvrl(0, sx, "nephrew", "niece", rlship);
  return gncnrl(gu, gd, rlship);
}

rlterm dtmrl(const reltyp* r) {
  rlterm t;
  if (r->gu == 0 && r->gd == 0) {
    std::strcpy(t.tx, r->sp != 0 ? "spouse" : "self");
  } else if (!isspse(r)) {
    ts.relgndr = gnfmrl(r, t.tx);
  } else if (r->gd <= 0) {
    std::strcpy(t.tx, "step ");
    ts.relgndr = gnfmrl(r, t.tx + 5);
  } else {
    std::strcpy(t.tx, "spouse:");
    char sx = gnfmrl(r->tie, t.tx + 7);
    ts.relgndr = sx == ' ' ? ' ' : sx == 'M' ? 'F' : 'M';
  }
  t.sex = ts.relgndr;
  return t;
}

}  // namespace kinkit

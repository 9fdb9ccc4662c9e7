#include "relationship/terms.h"

#include <cstdlib>
#include <cstring>

#include "platform/format.h"

namespace kinkit {

char rlship[rlmx];
char relgndr = 0;

// Longest term: "spouse:" + "-32769 cousin 65535 removed" (34 characters).
static_assert(rlmx > 34);

namespace {

char* putstr(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

}  // namespace

void gnsvrl(int lv, char sx, const char* mv, const char* fv, char* rln) {
  relgndr = sx;
  const char* w = sx == 'M' ? mv : fv;
  char* p = rln;
  if (lv >= 4) p = putint(p, long{lv} - 2);
  p = putstr(p, lv >= 3 ? "great grand " : lv == 2 ? "grand " : "");
  *putstr(p, w) = '\0';
}

void gncnrl(int up, int dw, char* rln) {
  relgndr = ' ';
  char* p = putint(rln, long{up < dw ? up : dw} - 1);
  p = putstr(p, " cousin");
  if (up != dw) {
    *p++ = ' ';
    p = putint(p, std::labs(long{up} - dw));
    p = putstr(p, " removed");
  }
  *p = '\0';
}

void gnfmrl(const reltyp* r, char* rlship) {
  int gu = r->gu, gd = r->gd;
  char sx = r->sex;
  if (gu == 0 && gd != 0)
    gnsvrl(gd, sx, "son", "daughther", rlship);
  else if (gd == 0)
    gnsvrl(gu, sx, "father", "mother", rlship);
  else if (gd == 1 && gu == 1)
    gnsvrl(0, sx, "brother", "sister", rlship);
  else if (gd == 1)
    gnsvrl(gu - 1, sx, "uncle", "aunt", rlship);
  else if (gu == 1)
    gnsvrl(0, sx, "nephrew", "niece", rlship);
  else
    gncnrl(gu, gd, rlship);
}

void dtmrl(const reltyp* r, char* rlship) {
  if (r->gu == 0 && r->gd == 0) {
    std::strcpy(rlship, r->sp != 0 ? "spouse" : "self");
    return;
  }
  if (!isspse(r)) {
    gnfmrl(r, rlship);
    return;
  }
  char wk[rlmx];
  if (r->gd <= 0) {
    gnfmrl(r, wk);
    std::strcpy(rlship, "step ");
    std::strcat(rlship, wk);
    return;
  }
  gnfmrl(r->tie, wk);
  std::strcpy(rlship, "spouse:");
  std::strcat(rlship, wk);
  if (relgndr != ' ') relgndr = relgndr == 'M' ? 'F' : 'M';
}

}  // namespace kinkit

/*
 * Builds the English term for a relative from its generation counts, sex and spouse tie, and keeps
 * each distinct term once in ts. dtmrl reduces the relative to a number through trmno, which looks
 * up or makes the term, then lets usetrm record the term's sex, and copies the text out. Because
 * relgndr lasts from call to call, the order in which terms are used decides the sex reported for
 * "self" and "spouse".
 */
#include "relationship/terms.h"

#include <cstdlib>
#include <cstring>

#include "platform/format.h"

namespace kinkit {

// Longest term: "spouse:" + "-32769 cousin 65535 removed" (34 characters).
static_assert(rlmx > 34);

namespace {

terms ts;

// Returns the place after the last character without writing a terminator; the caller ends the
// text.
char* putstr(char* p, const char* s) {
  while (*s) *p++ = *s++;
  return p;
}

}  // namespace

terms& trmst() { return ts; }

char gnsvrl(int lv, char sx, const char* mv, const char* fv, char* rln) {
  const char* w = sx == 'M' ? mv : fv;
  char* p = rln;
  // Level 4 gives "2great grand father": the number is lv - 2, and level 3 has none.
  if (lv >= 4) p = putint(p, long{lv} - 2);
  p = putstr(p, lv >= 3 ? "great grand " : lv == 2 ? "grand " : "");
  *putstr(p, w) = '\0';
  return sx;
}

char gncnrl(int up, int dw, char* rln) {
  // The smaller count less one is the degree, the difference the removal: up 2 and dw 4 give "1
  // cousin 2 removed".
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
  // Level 0 at whatever depth: gd 3 still gives plain "nephew" or "niece", while the aunt line
  // above does count generations.
  if (gu == 1) return gnsvrl(0, sx, "nephrew", "niece", rlship);
  return gncnrl(gu, gd, rlship);
}

namespace {

// The term of r as dtmrl makes it.
trment mktrm(const reltyp* r) {
  trment e;
  char tx[rlmx];
  if (r->gu == 0 && r->gd == 0) {
    e.tx = r->sp != 0 ? "spouse" : "self";
    e.keep = true;
  } else if (!isspse(r)) {
    e.sex = gnfmrl(r, tx);
    e.tx = tx;
  } else if (r->gd <= 0) {
    e.sex = gnfmrl(r, tx);
    e.tx = std::string("step ") + tx;
  } else {
    const char sx = gnfmrl(r->tie, tx);
    // The term describes the tie, but the sex is that of the tie's spouse, hence the opposite; ' '
    // stays ' '.
    e.sex = sx == ' ' ? ' ' : sx == 'M' ? 'F' : 'M';
    e.tx = std::string("spouse:") + tx;
  }
  return e;
}

// The inputs of r's term: its kind (0 self or spouse, 1 blood, 2 step, 3
// spouse of a blood relative, whose term is the tie's), generations and sex.
struct trmkey {
  int kd, gu, gd;
  char sex;
};

trmkey keyof(const reltyp* r) {
  // The sex field only tells "spouse" ('M') from "self" ('F') here, so that both fit the indexed
  // table.
  if (r->gu == 0 && r->gd == 0) return {0, 0, 0, r->sp != 0 ? 'M' : 'F'};
  if (!isspse(r)) return {1, r->gu, r->gd, r->sex};
  if (r->gd <= 0) return {2, r->gu, r->gd, r->sex};
  return {3, r->tie->gu, r->tie->gd, r->tie->sex};
}

}  // namespace

uint32_t trmno(const reltyp* r) {
  const trmkey k = keyof(r);
  uint32_t* slot = nullptr;
  if (k.gu >= 0 && k.gu < trmgn && k.gd >= 0 && k.gd < trmgn && (k.sex == 'M' || k.sex == 'F')) {
    if (ts.nrix.empty()) ts.nrix.assign(4 * trmgn * trmgn * 2, 0);
    // A brother (kind 1, gu 1, gd 1, 'M') has index ((1 * 32 + 1) * 32 + 1) * 2 + 1 = 2115.
    slot = &ts.nrix[static_cast<size_t>(((k.kd * trmgn + k.gu) * trmgn + k.gd) * 2 + (k.sex == 'M'))];
    if (*slot) return *slot - 1;
  } else {
    // The fields occupy separate bits, so different inputs cannot share a key; the cast to 16 bits
    // keeps a negative count out of its neighbours.
    const uint64_t key = uint64_t{static_cast<uint16_t>(k.gu)} << 32 |
                         uint64_t{static_cast<uint16_t>(k.gd)} << 16 |
                         uint64_t{static_cast<unsigned char>(k.sex)} << 2 | static_cast<unsigned>(k.kd);
    // The number is the index that the push_back below fills.
    auto [it, made] = ts.nrky.try_emplace(key, static_cast<uint32_t>(ts.tms.size()));
    if (!made) return it->second;
  }
  ts.tms.push_back(mktrm(r));
  const auto n = static_cast<uint32_t>(ts.tms.size() - 1);
  if (slot) *slot = n + 1;
  return n;
}

const trment& usetrm(uint32_t n) {
  // The reference holds until trmno makes another term, since tms may then move.
  const trment& e = ts.tms[n];
  if (!e.keep) ts.relgndr = e.sex;
  return e;
}

rlterm dtmrl(const reltyp* r) {
  const trment& e = usetrm(trmno(r));
  rlterm t;
  std::memcpy(t.tx, e.tx.c_str(), e.tx.size() + 1);
  t.sex = ts.relgndr;
  return t;
}

}  // namespace kinkit

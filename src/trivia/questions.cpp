#include "trivia/questions.h"

#include <cstring>

#include "database/names_dates.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "relationship/terms.h"

namespace kinkit {

mchty ml[10];
int16_t nans = 0;
int16_t qmlne = 0;

namespace {

// Mark of the term named last: 1 male, 2 female, 3 either sex.
int16_t trmmk() { return relgndr == ' ' ? 3 : relgndr == 'M' ? 1 : 2; }

// A term as a choice holds it: longer terms are cut.
void setvl(mchty& c, const char* term) {
  std::size_t n = text_bytes(term, sizeof c.vl - 1);
  std::memcpy(c.vl, term, n);
  c.vl[n] = '\0';
}

// The text at position i differs from those at 1 .. i - 1.
bool unqml(int16_t i) {
  for (int j = 1; j < i; ++j)
    if (std::strcmp(ml[j].vl, ml[i].vl) == 0) return false;
  return true;
}

}  // namespace

int16_t chpb4rl(const reltyp* r) {
  if (r->gu < 2 && r->gd < 2) return 2;
  int64_t g = r->gd > 1 ? r->gd : 0;
  int64_t w = 26 - int64_t{r->gu} * (5 + 2 * g);
  if (isspse(r)) w -= 4;
  return static_cast<int16_t>(w <= 0 ? 1 : w);
}

void rls2tsl() {
  prpbs = bgnpbls();
  rlpbs = bgnpbls();
  char wk[rlmx];
  for (reltyp* r = fsrl; r; r = r->nxr) {
    dtmrl(r, wk);
    int16_t w = chpb4rl(r);
    int16_t s = static_cast<int16_t>(r->gu + r->gd);
    xtnpbls(prpbs, r, r->sex == 'M' ? 1 : 2, w, s);
    xtnunq(rlpbs, wk, trmmk(), w, s);
  }
}

void mvmle(int16_t i, int16_t j) { ml[i] = ml[j]; }

int16_t rndqme(int16_t i, int16_t m) {
  for (int d = 0; d < 5; ++d) {
    const char* t = static_cast<const char*>(sampbl(rlpbs, m));
    if (!t) return 0;
    setvl(ml[i], t);
    if (unqml(i)) {
      ml[i].pb = rlpbs->crv->pb;
      ml[i].an = i;
      return 1;
    }
  }
  return 0;
}

int16_t sqlqme(int16_t i, int16_t m) {
  pbvlty* st = nullptr;
  while (const char* t = static_cast<const char*>(schpbl(rlpbs, st, m))) {
    st = rlpbs->crv;
    setvl(ml[i], t);
    if (unqml(i)) {
      ml[i].pb = st->pb;
      ml[i].an = i;
      return 1;
    }
  }
  return 0;
}

int16_t bldqml(int16_t m) {
  int16_t i = static_cast<int16_t>(nans + 1);
  while (i <= 6 && rndqme(i, m)) ++i;
  if (i < 6)
    while (i <= 6 && sqlqme(i, 0)) ++i;
  qmlne = static_cast<int16_t>(i - 1);
  int16_t k = static_cast<int16_t>(1 + random15() % qmlne);
  mvmle(0, k);
  mvmle(k, 1);
  mvmle(1, 0);
  return k;
}

int16_t selpr(std::string& nme) {
  reltyp* r = static_cast<reltyp*>(sampbl(prpbs, 0));
  if (!r) return 0;
  pbvlty* e = prpbs->crv;
  nme = getprnm(r->rin);
  char wk[rlmx];
  nans = 0;
  for (reltyp* x = r; x && nans < 6; x = x->nxd) {
    dtmrl(x, wk);
    ++nans;
    setvl(ml[nans], wk);
    ml[nans].pb = e->pb;
    ml[nans].an = nans;
  }
  return bldqml(e->mk);
}

// The right terms were put at 1..nans before the exchange.
bool rtans(int16_t v) { return v >= 1 && v <= qmlne && ml[v].an >= 1 && ml[v].an <= nans; }

void dspmcl() {
  int y = wherey();
  for (int k = 1; k <= qmlne; ++k) {
    gotoxy(4, y + k - 1);
    cprintf("%d: %s", k, text_padr(ml[k].vl, 20).c_str());
    if (diag.showqz) cprintf(" (%d)", ml[k].pb);
  }
  gotoxy(4, y + qmlne + 1);
  cprintf("9: Don't know.");
  gotoxy(4, y + qmlne + 2);
  cprintf("0. QUIT ");
}

}  // namespace kinkit

#include "trivia/questions.h"

#include <cstring>

#include "database/names_dates.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "relationship/terms.h"

namespace kinkit {

namespace {

question qs;

// Mark of a term of sex sx: 1 male, 2 female, 3 either sex.
int16_t trmmk(char sx) { return sx == ' ' ? 3 : sx == 'M' ? 1 : 2; }

// A term as a choice holds it: longer terms are cut.
void setvl(mchty& c, const char* term) {
  std::size_t n = text_bytes(term, sizeof c.vl - 1);
  std::memcpy(c.vl, term, n);
  c.vl[n] = '\0';
}

// The text at position i differs from those at 1 .. i - 1.
bool unqml(int16_t i) {
  for (int j = 1; j < i; ++j)
    if (std::strcmp(qs.ml[j].vl, qs.ml[i].vl) == 0) return false;
  return true;
}

}  // namespace

question& qstn() { return qs; }

int16_t chpb4rl(const reltyp* r) {
  if (r->gu < 2 && r->gd < 2) return 2;
  int64_t g = r->gd > 1 ? r->gd : 0;
  int64_t w = 26 - int64_t{r->gu} * (5 + 2 * g);
  if (isspse(r)) w -= 4;
  return static_cast<int16_t>(w <= 0 ? 1 : w);
}

void rls2tsl() {
  picklists& pl = pbls();
  pl.prpbs = bgnpbls();
  pl.rlpbs = bgnpbls();
  for (reltyp* r = graph.fsrl; r; r = r->nxr) {
    const rlterm t = dtmrl(r);
    int16_t w = chpb4rl(r);
    int16_t s = static_cast<int16_t>(r->gu + r->gd);
    xtnpbls(pl.prpbs, r, r->sex == 'M' ? 1 : 2, w, s);
    xtnunq(pl.rlpbs, t.tx, trmmk(t.sex), w, s);
  }
}

void mvmle(int16_t i, int16_t j) { qs.ml[i] = qs.ml[j]; }

int16_t rndqme(int16_t i, int16_t m) {
  pbhdtyp* rlpbs = pbls().rlpbs;
  for (int d = 0; d < 5; ++d) {
    const char* t = static_cast<const char*>(sampbl(rlpbs, m));
    if (!t) return 0;
    setvl(qs.ml[i], t);
    if (unqml(i)) {
      qs.ml[i].pb = rlpbs->crv->pb;
      qs.ml[i].an = i;
      return 1;
    }
  }
  return 0;
}

int16_t sqlqme(int16_t i, int16_t m) {
  pbhdtyp* rlpbs = pbls().rlpbs;
  pbvlty* st = nullptr;
  while (const char* t = static_cast<const char*>(schpbl(rlpbs, st, m))) {
    st = rlpbs->crv;
    setvl(qs.ml[i], t);
    if (unqml(i)) {
      qs.ml[i].pb = st->pb;
      qs.ml[i].an = i;
      return 1;
    }
  }
  return 0;
}

int16_t bldqml(int16_t m) {
  int16_t i = static_cast<int16_t>(qs.nans + 1);
  while (i <= 6 && rndqme(i, m)) ++i;
  if (i < 6)
    while (i <= 6 && sqlqme(i, 0)) ++i;
  qs.qmlne = static_cast<int16_t>(i - 1);
  int16_t k = static_cast<int16_t>(1 + random15() % qs.qmlne);
  mvmle(0, k);
  mvmle(k, 1);
  mvmle(1, 0);
  return k;
}

int16_t selpr(std::string& nme) {
  pbhdtyp* prpbs = pbls().prpbs;
  reltyp* r = static_cast<reltyp*>(sampbl(prpbs, 0));
  if (!r) return 0;
  pbvlty* e = prpbs->crv;
  qs.asked = r;
  nme = getprnm(r->rin);
  int16_t& n = qs.nans;
  n = 0;
  for (reltyp* x = r; x && n < 6; x = x->nxd) {
    ++n;
    setvl(qs.ml[n], dtmrl(x).tx);
    qs.ml[n].pb = e->pb;
    qs.ml[n].an = n;
  }
  return bldqml(e->mk);
}

// The right terms were put at 1..nans before the exchange. A later instance
// drawn collects only its own terms, so an earlier instance's term may come
// back as a wrong-term draw: it is checked against every instance.
bool rtans(int16_t v) {
  if (v < 1 || v > qs.qmlne) return false;
  if (qs.ml[v].an >= 1 && qs.ml[v].an <= qs.nans) return true;
  const reltyp* r = qs.asked;
  if (!r) return false;
  if (r->dup) r = r->nxs;
  const char g = trmst().relgndr;  // naming here leaves the next game's marks as they were
  bool right = false;
  for (; r && !right; r = r->nxd) {
    mchty c;
    setvl(c, dtmrl(r).tx);
    right = std::strcmp(c.vl, qs.ml[v].vl) == 0;
  }
  trmst().relgndr = g;
  return right;
}

void dspmcl() {
  int y = wherey();
  for (int k = 1; k <= qs.qmlne; ++k) {
    gotoxy(4, y + k - 1);
    cprintf("%d: %s", k, text_padr(qs.ml[k].vl, 20).c_str());
    if (diag.showqz) cprintf(" (%d)", qs.ml[k].pb);
  }
  gotoxy(4, y + qs.qmlne + 1);
  cprintf("9: Don't know.");
  gotoxy(4, y + qs.qmlne + 2);
  cprintf("0. QUIT ");
}

}  // namespace kinkit

#include "trivia/questions.h"

#include <cstring>

#include "database/names_dates.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "relationship/terms.h"

namespace kinkit {

namespace {

// Mark of a term of sex sx: 1 male, 2 female, 3 either sex.
int16_t trmmk(char sx) { return sx == ' ' ? 3 : sx == 'M' ? 1 : 2; }

// A term as a choice holds it: longer terms are cut.
void setvl(mchty& c, const char* term) {
  std::size_t n = text_bytes(term, sizeof c.vl - 1);
  std::memcpy(c.vl, term, n);
  c.vl[n] = '\0';
}

// The text at position i of q differs from those at 1 .. i - 1.
bool unqml(const question& q, int16_t i) {
  for (int j = 1; j < i; ++j)
    if (std::strcmp(q.ml[j].vl, q.ml[i].vl) == 0) return false;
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

void mvmle(question& q, int16_t i, int16_t j) { q.ml[i] = q.ml[j]; }

int16_t rndqme(question& q, int16_t i, int16_t m) {
  pbhdtyp* rlpbs = pbls().rlpbs;
  for (int d = 0; d < 5; ++d) {
    const char* t = static_cast<const char*>(sampbl(rlpbs, m));
    if (!t) return 0;
    setvl(q.ml[i], t);
    if (unqml(q, i)) {
      q.ml[i].pb = rlpbs->crv->pb;
      q.ml[i].an = i;
      return 1;
    }
  }
  return 0;
}

int16_t sqlqme(question& q, int16_t i, int16_t m) {
  pbhdtyp* rlpbs = pbls().rlpbs;
  pbvlty* st = nullptr;
  while (const char* t = static_cast<const char*>(schpbl(rlpbs, st, m))) {
    st = rlpbs->crv;
    setvl(q.ml[i], t);
    if (unqml(q, i)) {
      q.ml[i].pb = st->pb;
      q.ml[i].an = i;
      return 1;
    }
  }
  return 0;
}

int16_t bldqml(question& q, int16_t m) {
  int16_t i = static_cast<int16_t>(q.nans + 1);
  while (i <= 6 && rndqme(q, i, m)) ++i;
  if (i < 6)
    while (i <= 6 && sqlqme(q, i, 0)) ++i;
  q.qmlne = static_cast<int16_t>(i - 1);
  int16_t k = static_cast<int16_t>(1 + random15() % q.qmlne);
  mvmle(q, 0, k);
  mvmle(q, k, 1);
  mvmle(q, 1, 0);
  return k;
}

int16_t selpr(question& q, std::string& nme) {
  pbhdtyp* prpbs = pbls().prpbs;
  reltyp* r = static_cast<reltyp*>(sampbl(prpbs, 0));
  if (!r) return 0;
  pbvlty* e = prpbs->crv;
  q.asked = r;
  nme = getprnm(r->rin);
  int16_t& n = q.nans;
  n = 0;
  for (reltyp* x = r; x && n < 6; x = x->nxd) {
    ++n;
    setvl(q.ml[n], dtmrl(x).tx);
    q.ml[n].pb = e->pb;
    q.ml[n].an = n;
  }
  return bldqml(q, e->mk);
}

// The right terms were put at 1..nans before the exchange. A later instance
// drawn collects only its own terms, so an earlier instance's term may come
// back as a wrong-term draw: it is checked against every instance.
bool rtans(const question& q, int16_t v) {
  if (v < 1 || v > q.qmlne) return false;
  if (q.ml[v].an >= 1 && q.ml[v].an <= q.nans) return true;
  const reltyp* r = q.asked;
  if (!r) return false;
  if (r->dup) r = r->nxs;
  const char g = trmst().relgndr;  // naming here leaves the next game's marks as they were
  bool right = false;
  for (; r && !right; r = r->nxd) {
    mchty c;
    setvl(c, dtmrl(r).tx);
    right = std::strcmp(c.vl, q.ml[v].vl) == 0;
  }
  trmst().relgndr = g;
  return right;
}

void dspmcl(const question& q) {
  int y = wherey();
  for (int k = 1; k <= q.qmlne; ++k) {
    gotoxy(4, y + k - 1);
    cprintf("%d: %s", k, text_padr(q.ml[k].vl, 20).c_str());
    if (diag.showqz) cprintf(" (%d)", q.ml[k].pb);
  }
  gotoxy(4, y + q.qmlne + 1);
  cprintf("9: Don't know.");
  gotoxy(4, y + q.qmlne + 2);
  cprintf("0. QUIT ");
}

}  // namespace kinkit

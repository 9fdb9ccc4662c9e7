#include "graph/loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/arena.h"
#include "platform/platform.h"
#include "platform/diagnostics.h"
#include "platform/text.h"
#include "platform/zero_table.h"

namespace kinkit {

int16_t upmx = 0;
int16_t dwmx = 0;
int16_t ldqt = 0;

reltyp* nsrtix[nsrtne];

namespace {

// Records met in the chain being followed, to stop a chain that loops:
// a record belongs to the current chain when its mark equals the chain's.
struct chnmks {
  const char* what;
  rcdftyp* const& df;
  const char* fn;
  zero_table<uint32_t> mk{65536};
  uint32_t id = 0;
  void next() {
    if (++id == 0) {
      mk.clear();
      id = 1;
    }
  }
  bool looped(int16_t n) {   // marks n; says so when it was met before
    uint32_t& m = mk[static_cast<uint16_t>(n)];
    if (m != id) {
      m = id;
      return false;
    }
    std::printf("Chain of %s loops back to record %d of file %s; not followed further\n", what,
                n, df ? df->name.c_str() : fn);
    return true;
  }
};
chnmks chmks{"children", inrdf, "indiv2.dat"};
chnmks mrmks{"marriages", fmrdf, "marr2.dat"};

// Whether rin stands on the line through which r was reached: with up, r
// and the ancestors below it down to the subject; else r and its forebears
// up to the ancestor it descends from. Such a person is his or her own
// ancestor (or descendant), and following the loop would repeat it up to the
// generation limit, so it is left out there, with one line.
bool ownln(const reltyp* r, int16_t rin, bool up) {
  for (; r; r = up || r->gd > 0 ? r->tie : nullptr) {
    if (r->rin != rin) continue;
    std::printf("Person %d of file %s is his or her own %s; not loaded again as %s\n", rin,
                inrdf ? inrdf->name.c_str() : "indiv2.dat", up ? "ancestor" : "descendant",
                up ? "a parent" : "a child");
    return true;
  }
  return false;
}

}  // namespace

void getspse(reltyp* r, mrrtyp* f) {
  bool man = r->sex == 'M';
  int16_t p = man ? fmrc.wif : fmrc.hu;
  reltyp* s = nullptr;
  if (p != 0) {
    s = getinv(r, f, p, r->gu, r->gd);
    s->tiemrf = f;
    s->sp = -2;
    s->tie = r;
  }
  (man ? f->wf : f->hu) = s;
}

void getcchn(int16_t c, reltyp* r, mrrtyp* f, int16_t skp) {
  reltyp* lst = nullptr;
  chmks.next();
  while (c != 0) {
    if (chmks.looped(c)) break;
    if (c == skp || ownln(r, c, false)) {
      read_indv(c);
    } else {
      reltyp* ch = getinv(r, f, c, r->gu, static_cast<int16_t>(r->gd + 1));
      ch->ysib = lst;
      f->fsch = ch;
      lst = ch;
    }
    c = inrc.oldsib;
  }
}

void getmchn(reltyp* r, int16_t skp) {
  bool man = r->sex == 'M';
  int16_t m = r->owm;
  mrrtyp* pv = nullptr;
  mrmks.next();
  while (m != 0) {
    if (mrmks.looped(m)) break;
    mrrtyp* f;
    if (r->tiemrf && r->tiemrf->mrin == m) {
      read_marr(m);
      f = r->tiemrf;
    } else {
      f = getmrr(m);
      getspse(r, f);
    }
    if (!pv)
      r->fsmrf = f;
    else
      (man ? pv->nxhum : pv->nxwfm) = f;
    if (r->gd < dwmx && r->sp >= 0) getcchn(fmrc.ch, r, f, skp);
    m = man ? fmrc.huom : fmrc.wifom;   // getcchn reads individuals only
    pv = f;
  }
}

void getprn(reltyp* c) {
  if (c->prm == 0) return;
  mrrtyp* f = getmrr(c->prm);
  int16_t hu = fmrc.hu, wif = fmrc.wif;
  // c's line runs through ancestors only, down to the subject. A parent
  // left out there counts as not on file.
  if (hu != 0 && ownln(c, hu, true)) hu = 0;
  if (wif != 0 && ownln(c, wif, true)) wif = 0;
  int16_t gu = static_cast<int16_t>(c->gu + 1);
  if (hu != 0) {
    reltyp* fa = getinv(c, f, hu, gu, c->gd);
    fa->tiemrf = f;
    fa->sp = c->prm;
    f->hu = fa;
  }
  if (wif != 0) {
    reltyp* mo = getinv(c, f, wif, gu, c->gd);
    mo->tiemrf = f;
    mo->sp = hu != 0 ? static_cast<int16_t>(-c->prm) : c->prm;
    mo->mthr = 1;
    f->wf = mo;
  }
}

void getrls(int16_t umx, int16_t dmx) {
  nbrels = 0;
  size_t m0 = arnleft();
  for (reltyp* r = fsrl; r; r = r->nxr) {
    if (isspse(r)) continue;
    if (showinp && (r->gu < umx || r->gd < dmx)) std::printf("\n");
    int16_t skp = r->gu != 0 && r->gd == 0 && r->tie ? r->tie->rin : 0;
    getmchn(r, skp);
    if (r->gu < umx && r->gd == 0) getprn(r);
  }
  if (ldqt) return;
  size_t m1 = arnleft();
  size_t usd = m0 - m1;
  std::printf(" %d relatives read  into %lu bytes (=%lu/relative) %lu left\n", nbrels,
              static_cast<unsigned long>(usd), static_cast<unsigned long>(usd / (nbrels + 1)),
              static_cast<unsigned long>(m1));
  std::fflush(stdout);
  pause_seconds(5);
}

int nmbkt(const char* key) {
  if (static_cast<unsigned char>(key[0]) >= 0x80) return nsrtne - 1;  // not a Latin letter
  int b = key[0] - 64;
  return b < 0 ? 0 : b > nsrtne - 1 ? nsrtne - 1 : b;
}

char* mkrf(const char* tx) {
  size_t n = std::strlen(tx) + 1;
  char* p = static_cast<char*>(arnget(n));
  std::memcpy(p, tx, n);
  return p;
}

// Each bucket is sorted stably by sort key, then by the name's bytes, which
// gives the order of inserting every name after all names that compare less
// or equal. A plain ASCII name is its own key.
void srtnms() {
  struct ent {
    reltyp* r;
    const char* key;
    const char* nm;
  };
  std::vector<ent> bkt[nsrtne];
  for (reltyp*& h : nsrtix) h = nullptr;
  for (reltyp* r = fsrl; r; r = r->nxr) {
    if (r->dup != 0) continue;
    const char* nm = mkrf(getprnm(r->rin));
    setnme(r->rin, nm);   // for every instance of the person
    const char* k = nm;
    for (const char* p = nm; *p; ++p) {
      if (static_cast<unsigned char>(*p) >= 0x80) {
        std::string key = text_sortkey(nm);
        k = key == nm ? nm : mkrf(key.c_str());
        break;
      }
    }
    bkt[nmbkt(k)].push_back({r, k, nm});
  }
  for (int b = 0; b < nsrtne; ++b) {
    std::vector<ent>& v = bkt[b];
    std::stable_sort(v.begin(), v.end(), [](const ent& x, const ent& y) {
      int c = std::strcmp(x.key, y.key);
      if (c == 0 && (x.key != x.nm || y.key != y.nm)) c = std::strcmp(x.nm, y.nm);
      return c < 0;
    });
    reltyp* nx = nullptr;
    for (size_t i = v.size(); i-- > 0;) {
      v[i].r->nxs = nx;
      nx = v[i].r;
    }
    nsrtix[b] = nx;
  }
}

}  // namespace kinkit

#include "graph/relatives.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/arena.h"
#include "graph/loader.h"
#include "platform/diagnostics.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/zero_table.h"

namespace kinkit {

reltyp* fsrl = nullptr;
reltyp* lsrl = nullptr;
int32_t nbrels = 0;
int16_t rmks[rmksne];

namespace {

// First and last instance of every record number in the current list, so
// a set filter bit costs one look-up instead of a walk of the list (the
// nodes themselves are not read), and an instance is appended to its chain
// without walking it.
struct inst {
  reltyp* f;
  reltyp* l;
};
zero_table<inst> lstin(65536);
bool lstset = false;
// The stored names by record number (srtnms), and whether any is set.
zero_table<const char*> nmes(65536);
bool nmeset = false;
int32_t nxrsqn = 0;   // load-order numbers
int32_t nxfsqn = 0;   // family numbers

inst& instof(int16_t rin) { return lstin[static_cast<uint16_t>(rin)]; }

}  // namespace

const char* nme(const reltyp* r) {
  const char* nm = nmes[static_cast<uint16_t>(r->rin)];
  return nm ? nm : "";
}

void setnme(int16_t rin, const char* nm) {
  nmes[static_cast<uint16_t>(rin)] = nm;
  nmeset = true;
}

reltyp* duprin(int16_t rin) {
  if (!fsrl && lstset) {   // a new list: forget the old one
    lstin.clear();
    lstset = false;
  }
  int p = rin % rmksne;
  if (p < 0) p += rmksne;
  int16_t& w = rmks[p / 16];
  int16_t bit = static_cast<int16_t>(1 << (p % 16));
  if (w & bit) {
    if (reltyp* r = instof(rin).f) {
      if (!ldqt) fmtcat(stdout, "***dup rin ", fmtd{rin}, '=', fmtd{rin}, ' ', getprnm(0), '\n');
      return r;
    }
  }
  w = static_cast<int16_t>(w | bit);
  return nullptr;
}

reltyp* getinv(reltyp* tie, mrrtyp*, int16_t rin, int16_t gu, int16_t gd) {
  read_indv(rin);
  reltyp* r = new (arnget(sizeof(reltyp))) reltyp{};
  if (reltyp* f = duprin(rin)) {
    r->dup = 1;
    r->nxs = f;
    inst& in = instof(rin);
    in.l->nxd = r;
    in.l = r;
  } else if (!instof(rin).f) {
    instof(rin) = {r, r};
    lstset = true;
  }
  if (!fsrl) {
    if (nmeset) {   // a new list: no name is stored yet
      nmes.clear();
      nmeset = false;
    }
    fsrl = r;
    nxrsqn = 0;
    nxfsqn = 0;
  } else {
    lsrl->nxr = r;
  }
  lsrl = r;
  r->sqn = ++nxrsqn;
  r->gu = gu;
  r->gd = gd;
  r->tie = tie;
  r->rin = rin;
  r->sex = inrc.sex;
  r->prm = inrc.parmarr;
  r->owm = inrc.ownmarr;
  if (showinp)
    std::printf("%p.%p %d   %s %c %d ^ %d  @ %d,%d\n", static_cast<void*>(tie),
                static_cast<void*>(r), rin, getprnm(0), r->sex, r->owm, r->prm, gu, gd);
  ++nbrels;
  if (nbrels % 50 == 0 && !ldqt)
    std::printf("Read relative%5d:%s in a-level %d, d-level %d\n", nbrels,
                text_padr(getprnm(0), 30).c_str(), gu, gd);
  return r;
}

mrrtyp* getmrr(int16_t mrin) {
  read_marr(mrin);
  mrrtyp* f = new (arnget(sizeof(mrrtyp))) mrrtyp{};
  f->mrin = mrin;
  f->sqn = ++nxfsqn;
  return f;
}

}  // namespace kinkit

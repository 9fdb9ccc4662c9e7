// Relative and family records of the relative graph, the load-order list,
// and the routines that make records: getinv, getmrr, duprin.
#pragma once

#include <cstdint>

namespace kinkit {

struct mrrtyp;

// The fields a report reads of every instance (the term's gu, gd, sp,
// mthr, sex; tie, nxd) come first, so that most instances are read in one
// cache line. The stored display name is kept once per person, not per
// instance: nme(r).
struct reltyp {
  int16_t rin = 0;
  int16_t gu = 0;            // generations up
  int16_t gd = 0;            // generations down
  int16_t sp = 0;            // -2 spouse; parents' mrin (negated: mother with father)
  char sex = 0;
  int16_t mthr = 0;          // 1: loaded as a mother, never a married-in spouse
  int16_t dup = 0;           // 1: further instance
  int16_t owm = 0;           // first own marriage (ownmarr)
  reltyp* tie = nullptr;
  reltyp* nxd = nullptr;     // next instance
  reltyp* nxs = nullptr;     // bucket chain, or the first instance
  reltyp* nxr = nullptr;     // next in load order
  mrrtyp* fsmrf = nullptr;
  reltyp* ysib = nullptr;
  mrrtyp* tiemrf = nullptr;
  int32_t sqn = 0;           // load-order number, from 1
  int16_t prm = 0;           // parents' marriage (parmarr)
};
using relstr = reltyp;

struct mrrtyp {
  int16_t mrin = 0;
  int32_t sqn = 0;           // creation number within the load, from 1
  reltyp* fsch = nullptr;
  reltyp* hu = nullptr;
  reltyp* wf = nullptr;
  mrrtyp* nxhum = nullptr;
  mrrtyp* nxwfm = nullptr;
};
using mrrstr = mrrtyp;

// The families of r in order: from fsmrf, then nxhum for a man, nxwfm
// otherwise; the partner in each is wf for a man, hu otherwise.
inline mrrtyp* nxfam(const reltyp* r, const mrrtyp* m) { return r->sex == 'M' ? m->nxhum : m->nxwfm; }
inline reltyp* spsin(const reltyp* r, const mrrtyp* m) { return r->sex == 'M' ? m->wf : m->hu; }

// A spouse taken in by marriage (a mother is a parent whatever her sp).
inline bool isspse(const reltyp* r) { return r->sp == -2 && !r->mthr; }

// The stored display name of r's person, shared by all its instances: set
// by srtnms, "" until then and again when a new list begins.
const char* nme(const reltyp* r);
// Stores nm (which lives until the next load) as the name of person rin.
void setnme(int16_t rin, const char* nm);

extern reltyp* fsrl;
extern reltyp* lsrl;
extern int32_t nbrels;       // relatives made since getrls began

constexpr int rmksne = 200;
extern int16_t rmks[rmksne];

// A new relative rin reached from tie through family prmrf, appended to the
// list. prmrf is not stored: nothing reads it (a spouse's or a parent's
// family is its tiemrf).
reltyp* getinv(reltyp* tie, mrrtyp* prmrf, int16_t rin, int16_t gu, int16_t gd);
mrrtyp* getmrr(int16_t mrin);
reltyp* duprin(int16_t rin);

}  // namespace kinkit

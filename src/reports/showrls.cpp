/*
 * Walks the relatives from fsrl and writes for each the term of relationship and the person its
 * tie leads to, or "self" where there is none.
 */
#include "reports/showrls.h"

#include <cstdio>

#include "database/cnvutls.h"
#include "graph/gtpr.h"
#include "relationship/dtmrl.h"
#include "reports/dsputl.h"
#include "reports/prnutl.h"
#include "shell/getspecs.h"

namespace kinkit {

void dumprls() {
  if (!getspecs(3, 1, 1)) return;
  char trm[rlmx];
  for (const reltyp* r = fsrl; r; r = r->nxr) {
    dmprid("", "", r);
    dtmrl(r, trm);
    std::fprintf(otfp, " %10s%s thru %s\n", "", trm, r->tie ? getprnm(r->tie->rin) : "self");
  }
}

}  // namespace kinkit

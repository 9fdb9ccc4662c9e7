#include "reports/lists.h"

#include <cstdio>

#include "database/names_dates.h"
#include "graph/relatives.h"
#include "relationship/terms.h"
#include "reports/lines.h"
#include "reports/paging.h"
#include "dialogue/run_parameters.h"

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

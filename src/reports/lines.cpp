#include "reports/lines.h"

#include <cstdio>

#include "database/names_dates.h"
#include "reports/paging.h"

namespace kinkit {

void dmprid(const char* pfx, const char* tl, const reltyp* r) {
  if (!r) {
    std::fprintf(otfp, "%s%s NULL ", pfx, tl);
    return;
  }
  std::fprintf(otfp, "%s%s%6d %-25s(%d) +%d -%d ", pfx, tl, r->sqn, getprnm(r->rin), r->rin,
               r->gu, r->gd);
  std::fprintf(otfp, "  sp:%d tie:%d fm:%d  ys:%d\n", r->sp, r->tie ? r->tie->sqn : 0,
               r->fsmrf ? r->fsmrf->sqn : 0, r->ysib ? r->ysib->sqn : 0);
}

}  // namespace kinkit

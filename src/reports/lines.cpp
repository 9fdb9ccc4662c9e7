#include "reports/lines.h"

#include <cstdio>
#include <string>

#include "database/events.h"
#include "database/names_dates.h"
#include "platform/text.h"
#include "reports/paging.h"

namespace kinkit {

void dsprid(const char* pfx, const char* tl, const reltyp* r, const char* sfx) {
  if (!r) {
    std::fprintf(otfp, "%s%s                  %s", pfx, tl, sfx);
    return;
  }
  std::fprintf(otfp, "%s%s%s(%d)%s", pfx, tl, getprnm(r->rin), r->rin, sfx);
}

void dmprid(const char* pfx, const char* tl, const reltyp* r) {
  if (!r) {
    std::fprintf(otfp, "%s%s NULL ", pfx, tl);
    return;
  }
  std::fprintf(otfp, "%s%s%6d %s(%d) +%d -%d ", pfx, tl, r->sqn,
               text_padr(getprnm(r->rin), 25).c_str(), r->rin, r->gu, r->gd);
  std::fprintf(otfp, "  sp:%d tie:%d fm:%d  ys:%d\n", r->sp, r->tie ? r->tie->sqn : 0,
               r->fsmrf ? r->fsmrf->sqn : 0, r->ysib ? r->ysib->sqn : 0);
}

void dspev(const char* pfx, const char* tl, const eventstr* e, const char* sfx) {
  char dt[13], pl[81];
  getev(e, dt, pl);
  std::string ln = tl;
  ln += *dt ? dt : "dt          ";
  ln += *pl ? pl : "pl:             ";
  std::fprintf(otfp, "%s%s%s", pfx, ln.c_str(), sfx);
}

int showev(const char* pfx, const char* tl, const eventstr* e, const char* sfx) {
  char dt[13], pl[81];
  getev(e, dt, pl);
  if (!*dt && !*pl) return -1;
  if (!countdl(1)) return 0;
  std::fprintf(otfp, "%s%s%s,%s%s", pfx, tl, dt, pl, sfx);
  return 1;
}

void dspnpd(const char* pfx, int n) {
  if (n <= 0) return;
  if (n == 1) {
    dsptx(pfx, "   |notes____________________________________________", "");
    return;
  }
  dsptx(pfx, "   |notes", "");
  for (int i = 0; i < n - 2; ++i) dsptx(pfx, "   |", "");
  dsptx(pfx, "   |___________________________________________________", "");
}

void dsptx(const char* pfx, const char* tl, const char* ed) {
  std::fprintf(otfp, "%s%s%s\n", pfx, tl, ed);
}

}  // namespace kinkit

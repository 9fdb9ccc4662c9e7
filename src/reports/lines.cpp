/*
 * Formats people, events and note areas as text on output.otfp, the stream shared by all these
 * writers. Names are looked up by record number with getprnm, and both event writers take date,
 * year and place from getev. The notes area is put together from dsptx lines.
 */
#include "reports/lines.h"

#include <cstdio>
#include <string>

#include "database/events.h"
#include "database/names_dates.h"
#include "platform/format.h"
#include "platform/text.h"
#include "reports/paging.h"

namespace kinkit {

void dsprid(const char* pfx, const char* tl, const reltyp* r, const char* sfx) {
  if (!r) {
    fmtcat(output.otfp, pfx, tl, "                  ", sfx);
    return;
  }
  fmtcat(output.otfp, pfx, tl, getprnm(r->rin), '(', fmtd{r->rin}, ')', sfx);
}

void dmprid(const char* pfx, const char* tl, const reltyp* r) {
  if (!r) {
    fmtcat(output.otfp, pfx, tl, " NULL ");
    return;
  }
  // Links to other records are printed as their sqn, with 0 for a null link, so each pointer is
  // tested before it is followed.
  fmtcat(output.otfp, pfx, tl, fmtd{r->sqn, 6}, ' ', text_padr(getprnm(r->rin), 25), '(', fmtd{r->rin},
         ") +", fmtd{r->gu}, " -", fmtd{r->gd}, "   sp:", fmtd{r->sp}, " tie:",
         fmtd{r->tie ? r->tie->sqn : 0}, " fm:", fmtd{r->fsmrf ? r->fsmrf->sqn : 0}, "  ys:",
         fmtd{ysib(r) ? ysib(r)->sqn : 0}, '\n');
}

int16_t dspev(const char* pfx, const char* tl, const eventstr* e, const char* sfx) {
  const evtyp ev = getev(e);
  const char* dt = ev.dt.tx;
  fmtcat(output.otfp, pfx, tl, *dt ? dt : "dt          ", !ev.pl.empty() ? ev.pl.c_str() : "pl:             ", sfx);
  return ev.dt.year;
}

int showev(const char* pfx, const char* tl, const eventstr* e, const char* sfx) {
  const evtyp ev = getev(e);
  // Tested before countdl, so an event with nothing recorded takes no line of the page.
  if (!*ev.dt.tx && ev.pl.empty()) return -1;
  if (!countdl(1)) return 0;
  fmtcat(output.otfp, pfx, tl, ev.dt.tx, ',', ev.pl, sfx);
  return 1;
}

void dspnpd(const char* pfx, int n) {
  if (n <= 0) return;
  if (n == 1) {
    dsptx(pfx, "   |notes____________________________________________", "");
    return;
  }
  dsptx(pfx, "   |notes", "");
  // Heading and closing rule make up two of the n lines: n = 4 leaves two open rows, n = 2 none.
  for (int i = 0; i < n - 2; ++i) dsptx(pfx, "   |", "");
  dsptx(pfx, "   |___________________________________________________", "");
}

void dsptx(const char* pfx, const char* tl, const char* ed) {
  fmtcat(output.otfp, pfx, tl, ed, '\n');
}

}  // namespace kinkit

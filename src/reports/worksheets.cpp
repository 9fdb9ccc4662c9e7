/*
 * Prints a data sheet of a person's descendants, indented by generation. dspwks sets up each pass
 * and wrfwks recurses: wwsrel writes the person, wssspe each spouse, and then the children of that
 * marriage follow one level deeper. A 0 from wwsrel means the reader stopped and unwinds the whole
 * recursion. The levels share lvbyr, which holds the birth year of the person last shown at each
 * level.
 */
#include "reports/worksheets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "database/records.h"
#include "dialogue/run_parameters.h"
#include "reports/lines.h"
#include "reports/notes.h"
#include "platform/format.h"
#include "reports/paging.h"

namespace kinkit {

namespace {

const char* const sevrl = "data base and is displayed ELSEWHERE";

// Ends the event line of a person shown before, then says so on a line of
// its own, counted after the event line has ended, so a page break never
// falls inside a line.
int wsevrl(const char* pfx) {
  std::fprintf(output.otfp, "\n");
  if (!countdl(1)) return 0;
  std::fprintf(output.otfp, "%s Appears several times in the %s\n", pfx, sevrl);
  return 1;
}

}  // namespace

void dspwks() {
  if (!getspecs(0, 2, 1)) return;
  do {
    izdsp(" DESCENDANTS DATA SHEET for", graph.fsrl);
    wwsttl(graph.fsrl);
    // Made anew on each pass, so a repeat starts from zeros and not from the years of the last
    // one.
    std::vector<int16_t> lvbyr(35);
    wrfwks(1, graph.fsrl, lvbyr);
  } while (!tmdsp());
}

void wwsttl(const reltyp*) {
  countdl(7);
  std::FILE* f = output.otfp;
  std::fprintf(f, "showing spouses; dates/places of birth(b:), death(d:) and marrige;\n");
  std::fprintf(f, "and notes on occupations, education, military service, addresses, etc, \n");
  std::fprintf(f, "(Ignore the numbers in parentheses--they are for the computer's needs.)\n");
  std::fprintf(f, "Please update with appropiate corrections and  additions.\n ");
  std::fprintf(f, "\n");
}

int wrfwks(int lv, const reltyp* r, std::vector<int16_t>& lvbyr) {
  // Four blanks for each level below the first: level 3 is indented by 8.
  const std::string pfx(4 * static_cast<std::size_t>(lv - 1), ' ');
  const std::string tl = std::to_string(lv) + ".";
  if (!wwsrel(lv, pfx.c_str(), tl.c_str(), r, lvbyr)) return 0;
  if (r->dup) return 1;   // shown in full where first shown
  if (r->fsmrf) {
    for (const mrrtyp* m = r->fsmrf; m; m = nxfam(r, m)) {
      wssspe(pfx.c_str(), spsin(r, m), m->mrin);
      for (const reltyp* c = m->fsch; c; c = ysib(c))
        if (!wrfwks(lv + 1, c, lvbyr)) return 0;
    }
  } else if (lvbyr[static_cast<std::size_t>(lv)] < 1967) {
    // No marriage is recorded, but the person was born before 1967 by the known or estimated year,
    // so an empty spouse block is printed. wwsrel has just set this level's slot.
    wssspe(pfx.c_str(), nullptr, 0);
  }
  return 1;
}

int wwsrel(int lv, const char* pfx, const char* tl, const reltyp* r, std::vector<int16_t>& lvbyr) {
  const indvstr& in = read_indv(r->rin);
  if (!countdl(4)) return 0;
  // One character shorter than pfx; the test for an empty prefix keeps the length from going below
  // zero.
  const std::string ppfx(pfx, *pfx ? std::char_traits<char>::length(pfx) - 1 : 0);
  dsprid(ppfx.c_str(), tl, r, "\n");
  const int16_t year = dspev(pfx, "   |b: ", &in.birth, "");
  if (r->dup) return wsevrl(pfx);
  const auto l = static_cast<std::size_t>(lv);
  if (lvbyr.size() <= l) lvbyr.resize(l + 1);
  // Without a year the person is taken to be 23 years younger than the parent's slot: a parent of
  // 1940 gives 1963, which still gets the empty spouse block. At level 1 slot 0 is zero, so the
  // estimate is 23.
  lvbyr[l] = year != 0 ? year : static_cast<int16_t>(lvbyr[l - 1] + 23);
  dspev("", " d: ", &in.death, "\n");
  // The result can be ignored: after a stop bkty stays 's', so countdl(4) for the next person
  // returns 0.
  dspnts(pfx, "   |", in.notes);
  dspnpd(pfx, 2);
  return 1;
}

void wssspe(const char* pfx, const reltyp* r, int16_t mrin) {
  countdl(5);   // written whole: a stop takes effect at the next person
  dspev(pfx, " married ", mrin != 0 ? &read_marr(mrin).mrg : nullptr, " ");
  if (mrin != 0) fmtcat(output.otfp, '(', fmtd{mrin}, ')');
  std::fputc('\n', output.otfp);
  // Without a spouse, in stays null and the block is written with empty events.
  const indvstr* in = r ? &read_indv(r->rin) : nullptr;
  dsprid(pfx, " ", r, "\n");
  dspev(pfx, "   |b: ", in ? &in->birth : nullptr, "");
  if (!r) {
    dspev("", " d: ", nullptr, "\n");
    dspnpd(pfx, 2);
  } else if (!r->dup) {
    dspev("", " d: ", &in->death, "\n");
    dspnts(pfx, "   |", in->notes);
    dspnpd(pfx, 2);
  } else {
    // Ends the line left open after the birth; death and notes are left out for a spouse shown
    // elsewhere.
    wsevrl(pfx);
  }
}

}  // namespace kinkit

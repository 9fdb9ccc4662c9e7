/*
 * Finds how one person is related to another by loading the first one's relatives with limits 1,
 * 2, 3 and so on, until the second turns up. rshplns turns each occurrence into a sentence,
 * following the tie links back to the first person, then sorts and removes repeats. dsprshp prints
 * the result under the paging protocol and relies on the graph that rshplns leaves loaded for its
 * heading.
 */
#include "reports/relation.h"

#include <algorithm>
#include <cstdio>

#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "graph/name_index.h"
#include "graph/relatives.h"
#include "relationship/terms.h"
#include "platform/text.h"
#include "reports/paging.h"

namespace kinkit {

namespace {

// "SURNAME,given (rin)".
std::string nmrin(int16_t rin) { return nmdisp(rin) + " (" + std::to_string(rin) + ")"; }

// One way b was reached; hops counts the persons between, and sqn settles the order of equal
// counts.
struct path {
  int hops;
  int32_t sqn;
  std::string ln;
};

}  // namespace

std::vector<std::string> rshplns(int16_t a, int16_t b) {
  // Saved because the quiet setting is global; it is put back on the way out, also when the first
  // load fails.
  const int16_t oldqt = ldqt;
  ldqt = 1;
  std::vector<path> ps;
  bool loaded = false;
  int32_t last = -1;
  int16_t srch = rshpmx;  // the limit searched in full
  for (int16_t l = 1; l <= rshpmx && ps.empty(); ++l) {
    upmx = dwmx = l;
    if (!ldindv(a)) break;
    loaded = true;
    for (const reltyp* r = fsrl; r; r = r->nxr) {
      if (r->rin != b) continue;
      const rlterm trm = dtmrl(r);
      std::vector<const reltyp*> via;
      for (const reltyp* t = r->tie; t && t->tie; t = t->tie) via.push_back(t);
      std::string ln = nmrin(b) + " is the " + trm.tx + " of " + nmrin(a);
      // The ties run from b towards a, so reading them backwards names the person nearest a first.
      for (std::size_t i = via.size(); i-- > 0;)
        ln += (i + 1 == via.size() ? ": thru " : ", ") + nmrin(via[i]->rin);
      ps.push_back({static_cast<int>(via.size()), r->sqn, std::move(ln)});
    }
    if (nbrels == last) break;  // nothing more within wider limits
    // Tested after this limit was searched, so the message may truthfully name l.
    if (nbrels > rshpbdg) {     // the next load could exhaust memory
      srch = l;
      break;
    }
    last = nbrels;
  }
  ldqt = oldqt;
  std::vector<std::string> out;
  if (!loaded) return out;
  std::stable_sort(ps.begin(), ps.end(), [](const path& x, const path& y) {
    return x.hops != y.hops ? x.hops < y.hops : x.sqn < y.sqn;
  });
  for (path& p : ps)
    if (std::find(out.begin(), out.end(), p.ln) == out.end()) out.push_back(std::move(p.ln));
  if (out.empty())
    out.push_back("No relationship found within " + std::to_string(srch) + " generations.");
  return out;
}

void dsprshp() {
  const int16_t a = getrin(1, "ENTER first person");
  const int16_t b = getrin(1, "ENTER second person");
  const std::vector<std::string> lns = rshplns(a, b);
  if (lns.empty()) return;
  do {
    if (izdsp(" Relationship of ", fsrl) == 0) continue;
    for (const std::string& ln : lns) {
      // On the screen a long line takes the rows it wraps onto.
      const auto rows = flty == 1 ? static_cast<int16_t>((text_chars(ln) + 79) / 80) : int16_t{1};
      // A line of 95 characters counts as (95 + 79) / 80 = 2 rows on the screen.
      if (countdl(rows) == 0) break;
      std::fprintf(otfp, "%s\n", ln.c_str());
    }
  } while (tmdsp() == 0);
}

}  // namespace kinkit

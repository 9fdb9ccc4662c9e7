/*
 * Lists a person's ancestors breadth first, straight from the database records. dspancs asks for
 * the person and the depth, ahntfl builds the numbered entries through prnts, and wrancs writes
 * them, reading names and events again by rin. The entries are built once and written again for
 * each display that tmdsp asks for.
 */
#include "reports/ancestors.h"

#include <string>
#include <unordered_map>

#include "database/names_dates.h"
#include "database/records.h"
#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "platform/format.h"
#include "reports/lines.h"
#include "reports/paging.h"

namespace kinkit {

std::pair<int16_t, int16_t> prnts(int16_t rin) {
  if (rin <= 0) return {0, 0};
  const int16_t pm = read_indv(rin).parmarr;
  if (pm <= 0) return {0, 0};
  const famstr& f = read_marr(pm);
  return {f.hu > 0 ? f.hu : int16_t{0}, f.wif > 0 ? f.wif : int16_t{0}};
}

std::vector<ancent> ahntfl(int16_t rin, int16_t gens) {
  std::vector<ancent> es;
  std::unordered_map<int16_t, int64_t> first;   // rin -> its first number
  es.push_back({1, rin, 1, 0});
  // emplace leaves an existing number alone, so a later meeting finds the first one.
  first.emplace(rin, 1);
  std::size_t b = 0;
  for (int16_t g = 1; g <= gens; ++g) {
    std::size_t e = es.size();
    // Entries b to e are the generation before; the parents go after e. Indexes are used because
    // push_back may move the entries.
    for (std::size_t i = b; i < e; ++i) {
      if (es[i].see) continue;
      auto [f, m] = prnts(es[i].rin);
      int64_t n = es[i].n * 2;
      for (int16_t p : {f, m}) {
        if (p) {
          auto [it, isnew] = first.emplace(p, n);
          es.push_back({n, p, static_cast<int16_t>(g + 1), isnew ? 0 : it->second});
        }
        // Counts on for a missing father too: if 3 has no father on file, 6 is left out and the
        // mother is still 7.
        ++n;
      }
    }
    b = e;
    if (b == es.size()) break;
  }
  return es;
}

int wrancs(const std::vector<ancent>& es) {
  static const char epfx[] = "         ";
  int16_t gen = 0;
  for (const ancent& a : es) {
    if (a.gen != gen) {
      gen = a.gen;
      // A 0 from countdl ends the list at once, and the caller gets 0.
      if (!countdl(1)) return 0;
      fmtcat(output.otfp, "Generation ", fmtd{gen}, '\n');
    }
    if (!countdl(1)) return 0;
    const std::string tl = std::to_string(a.n) + ". ";
    if (a.see) {
      fmtcat(output.otfp, "   ", tl, getprnm(a.rin), '(', fmtd{a.rin}, ") see ", fmtd{a.see}, '\n');
      continue;
    }
    fmtcat(output.otfp, "   ", tl, getprnm(a.rin), '(', fmtd{a.rin}, ")\n");
    const indvstr& in = read_indv(a.rin);
    if (!showev(epfx, "birth: ", &in.birth, "\n")) return 0;
    if (!showev(epfx, "death: ", &in.death, "\n")) return 0;
  }
  return 1;
}

void dspancs() {
  if (!getspecs(4, 0, 0)) return;
  // With 30 generations above the person the largest number is 2^31 - 1, which int64_t holds
  // easily.
  if (graph.upmx > ancmx) graph.upmx = ancmx;
  if (graph.upmx < 0) graph.upmx = 0;
  if (!vldrin(run_parameters.sbjrin)) return;
  const std::vector<ancent> es = ahntfl(run_parameters.sbjrin, graph.upmx);
  reltyp sb;
  sb.rin = run_parameters.sbjrin;
  do {
    izdsp(" Ancestors of ", &sb);
    wrancs(es);
  } while (!tmdsp());
}

}  // namespace kinkit

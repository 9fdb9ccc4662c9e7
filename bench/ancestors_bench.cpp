// Task 7 and the chart drawing of task 8 on generated trees: a full
// pedigree of 14 generations (16,383 persons, every one an ancestor of
// record 1) and a descendant tree of about 20,000 persons.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/records.h"
#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "shell/kinkit.h"
#include "pafbuild.h"
#include "platform/chartpdf.h"
#include "platform/textfile.h"
#include "quiet.h"
#include "reports/ancestors.h"
#include "reports/charts.h"
#include "reports/paging.h"

using namespace kinkit;
using bench::hush;
using bench::say;
using bench::unhush;

namespace {

using clk = std::chrono::steady_clock;
// A4 in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.276, and 297 mm gives 841.890.
constexpr double a4w = 595.276, a4h = 841.890;

// Person n's parents are 2n and 2n + 1, down to generation gens.
void pedigree(pafbuild::pafdb& db, int gens) {
  // Record numbers are int16_t, so gens may be at most 15: 14 gives 16,383 persons, 15 gives
  // 32,767, and 16 would not fit.
  const int n = (1 << gens) - 1;
  for (int i = 1; i <= n; ++i) {
    // Persons are added in order so that person i is record i, which the family loop below relies
    // on. Even numbers are fathers, odd ones mothers, except person 1, a man.
    int16_t p = db.addindv("Line" + std::to_string(i % 97), "Given" + std::to_string(i),
                           i == 1 || i % 2 == 0 ? 'M' : 'F');
    // 31 - clz(i) is the generation, log2(i) rounded down, at 25 years each: 1 gives 2000, 5 gives
    // 1950, 16,383 gives 1675. i must not be 0, for which clz is undefined.
    db.person(p).birth.evdate = pafbuild::mkdate(2000 - 25 * (31 - __builtin_clz(i)), 1 + i % 12, 1 + i % 28);
  }
  // Stops at the last person whose mother exists, 8,191 of 16,383; the oldest generation gets no
  // parents.
  for (int i = 1; 2 * i + 1 <= n; ++i)
    db.addchild(db.addfam(static_cast<int16_t>(2 * i), static_cast<int16_t>(2 * i + 1)), static_cast<int16_t>(i));
}

// Each couple has three children, each married to an outsider, for gens
// generations below the first couple.
void descendants(pafbuild::pafdb& db, int gens) {
  std::vector<int16_t> cpl{db.addfam(db.addindv("Root", "Adam", 'M'), db.addindv("Stem", "Eve", 'F'))};
  // Couples triple each round: gens = 8 ends with 1 + 3 + ... + 6,561 = 9,841 couples, or 19,682
  // persons. A ninth round would need 59,048 record numbers, more than int16_t holds.
  for (int g = 0; g < gens; ++g) {
    std::vector<int16_t> nx;
    for (int16_t m : cpl)
      for (int k = 0; k < 3; ++k) {
        int16_t c = db.addindv("Root", "Kid" + std::to_string(db.indv.size()), 'M');
        db.addchild(m, c);
        nx.push_back(db.addfam(c, db.addindv("Out", "Wife", 'F')));
      }
    cpl = nx;
  }
}

// Best of n runs of f, in seconds.
template <class F>
double best(int n, F f) {
  double b = 1e9;
  for (int i = 0; i < n; ++i) {
    auto a = clk::now();
    // What f stores through its captures is left from the last run, and main reads it after best
    // returns.
    f();
    b = std::min(b, std::chrono::duration<double>(clk::now() - a).count());
  }
  return b;
}

}  // namespace

int main() {
  graph.sink = ldconsole();   // the program's lines, as a user gets them
  setenv("KINKIT_NOPAUSE", "1", 1);
  {
    pafbuild::tmpdir d;
    pafbuild::pafdb db;
    pedigree(db, 14);
    db.write(d.path);
    pafbuild::openpaf(d.path);
    if (chdir(d.path.c_str()) != 0) return 1;
    std::size_t ne = 0;
    const double tl = best(5, [&] { ne = ahntfl(1, ancmx).size(); });
    long bytes = 0;
    // The walk is done again in here, so tw covers the whole task and the figure per ancestor
    // leaves tl out. Closing the file is timed too, so buffered output counts.
    const double tw = best(5, [&] {
      std::string err;
      std::FILE* f = open_text_file("ancestors_bench.lst", err);
      output.otfp = f;
      output.flty = 3;
      output.lnmx = 60;
      output.bkty = 'w';
      reltyp sb;
      sb.rin = 1;
      izdsp(" Ancestors of ", &sb);
      wrancs(ahntfl(1, ancmx));
      std::fclose(f);
      output.otfp = stdout;
      std::FILE* g = std::fopen("ancestors_bench.lst", "rb");
      std::fseek(g, 0, SEEK_END);
      bytes = std::ftell(g);
      std::fclose(g);
    });
    std::remove("ancestors_bench.lst");
    say("task 7, ancestors of a full 14-generation pedigree: %zu entries, walk %.3f s, list (%.1f MB) %.3f s: %.2f us per ancestor\n",
        ne, tl, bytes / 1e6, tw, tw * 1e6 / static_cast<double>(ne));
    std::vector<chpage> pgs;
    const double tp = best(3, [&] { pgs = pedchrt(1, 14, a4w, a4h); });
    std::string pdf;
    const double td = best(3, [&] { chart_pdf(pgs, "bench", pdf); });
    std::size_t boxes = 0;
    for (const chpage& p : pgs) boxes += p.boxes.size();
    say("task 8, pedigree chart of 14 generations: %zu pages, %zu boxes, layout %.3f s, drawing %.3f s (%.1f MB PDF): %.1f us per box\n",
        pgs.size(), boxes, tp, td, pdf.size() / 1e6, (tp + td) * 1e6 / static_cast<double>(boxes));
  }
  {
    pafbuild::tmpdir d;
    pafbuild::pafdb db;
    descendants(db, 8);
    db.write(d.path);
    pafbuild::openpaf(d.path);
    // The limits must be set before ldindv, and the load done before dscchrt, which starts from
    // graph.fsrl. Eight generations down plus the first couple's own make the 9 asked of the
    // chart.
    graph.upmx = 0;
    graph.dwmx = 8;
    hush();
    ldindv(1);
    unhush();
    std::vector<chpage> pgs;
    const double tp = best(3, [&] { pgs = dscchrt(graph.fsrl, 9, a4w, a4h); });
    std::string pdf;
    const double td = best(3, [&] { chart_pdf(pgs, "bench", pdf); });
    std::size_t boxes = 0;
    for (const chpage& p : pgs) boxes += p.boxes.size();
    // Slot 0 of db.indv holds no person, hence the size less one.
    say("task 8, descendant chart of 9 generations (%zu persons): %zu pages, %zu boxes, layout %.3f s, drawing %.3f s (%.1f MB PDF): %.1f us per box\n",
        db.indv.size() - 1, pgs.size(), boxes, tp, td, pdf.size() / 1e6,
        (tp + td) * 1e6 / static_cast<double>(boxes));
  }
  return 0;
}

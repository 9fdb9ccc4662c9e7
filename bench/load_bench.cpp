// Loading relatives on a generated database of about 30,000 persons: speed
// and memory per relative made, linearity, and the name index.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "graph/arena.h"
#include "graph/relatives.h"
#include "graph/loader.h"
#include "pafbuild.h"
#include "dialogue/run_parameters.h"

using namespace kinkit;

namespace {

uint32_t rs = 12345;
uint32_t uni(uint32_t n) {
  rs = rs * 1103515245u + 12345u;
  return (rs >> 8) % n;
}

const char* const surs[] = {"Adams", "Baker", "Clark", "Davis", "Evans", "Frank", "Green",
                            "Hill",  "Irwin", "Jones", "King",  "Lewis", "Moore", "Nash",
                            "Owen",  "Price", "Quinn", "Reed",  "Smith", "Turner", "Upton",
                            "Vance", "Walsh", "Young", "Zeller"};
const char* const givs[] = {"Ann",  "Bob",   "Cora", "Dan",  "Eva",  "Fred", "Gail", "Hugo",
                            "Ida",  "Jack",  "Kim",  "Leo",  "Mae",  "Ned",  "Opal", "Paul",
                            "Rose", "Sam",   "Tess", "Vic",  "Wade", "Zoe",  "Amos", "Beth"};

std::string sur() {
  return std::string(surs[uni(std::size(surs))]) + std::to_string(uni(12));
}
std::string giv() { return givs[uni(std::size(givs))]; }

// Generation after generation until the database holds about n persons:
// children of every couple, marriages within the generation (a quarter of
// them between first cousins where one is found), outsiders for the rest,
// and remarriages to outsiders. The lines soon meet again, so a large load
// reaches most persons many times.
int16_t build(pafbuild::pafdb& db, size_t n, int& gens) {
  std::vector<int16_t> cpl;
  for (int i = 0; i < 150; ++i) {
    int16_t h = db.addindv(sur(), giv(), 'M');
    int16_t w = db.addindv(sur(), giv(), 'F');
    cpl.push_back(db.addfam(h, w));
  }
  int16_t last = 0;
  gens = 0;
  while (db.indv.size() < n) {
    ++gens;
    const size_t tgt = 1800;
    std::vector<int16_t> kids;
    for (int16_t m : cpl) {
      size_t k = tgt / cpl.size() + (uni(cpl.size()) < tgt % cpl.size() ? 1 : 0);
      k = k > 0 ? k - 1 + uni(3) : uni(2);
      int16_t hu = db.fam[m].hu;
      std::string sn = hu ? db.names[std::abs(db.indv[hu].sname)] : sur();
      for (size_t i = 0; i < k && db.indv.size() < n; ++i) {
        int16_t c = db.addindv(sn, giv(), uni(2) ? 'M' : 'F', uni(3) ? "" : giv());
        db.addchild(m, c);
        kids.push_back(c);
        last = c;
      }
    }
    if (db.indv.size() >= n) break;
    // Women by the paternal grandparents' marriage, for cousin marriages.
    std::map<int16_t, std::vector<int16_t>> bygp;
    std::vector<int16_t> men, women;
    for (int16_t c : kids) {
      if (db.indv[c].sex == 'M') {
        men.push_back(c);
        continue;
      }
      women.push_back(c);
      int16_t fa = db.fam[db.indv[c].parmarr].hu;
      if (fa && db.indv[fa].parmarr) bygp[db.indv[fa].parmarr].push_back(c);
    }
    std::vector<char> wed(db.indv.size() + 1, 0);
    std::vector<int16_t> nx;
    auto outsider = [&](char sx) { return db.addindv(sur(), giv(), sx); };
    for (int16_t h : men) {
      if (db.indv.size() >= n) break;
      int16_t w = 0;
      int16_t fa = db.fam[db.indv[h].parmarr].hu;
      if (uni(4) == 0 && fa && db.indv[fa].parmarr) {
        for (int16_t c : bygp[db.indv[fa].parmarr])
          if (!wed[c] && db.indv[c].parmarr != db.indv[h].parmarr) {
            w = c;
            break;
          }
      }
      for (int t = 0; !w && t < 8; ++t) {
        int16_t c = women[uni(women.size())];
        if (!wed[c] && db.indv[c].parmarr != db.indv[h].parmarr) w = c;
      }
      if (!w) w = outsider('F');
      if (static_cast<size_t>(w) < wed.size()) wed[w] = 1;
      nx.push_back(db.addfam(h, w));
      if (uni(6) == 0) nx.push_back(db.addfam(h, outsider('F')));   // remarries
    }
    for (int16_t w : women)
      if (!wed[w] && uni(10) < 7 && db.indv.size() < n) {
        nx.push_back(db.addfam(outsider('M'), w));
        if (uni(8) == 0) nx.push_back(db.addfam(outsider('M'), w));
      }
    cpl = nx;
  }
  return last;
}

int quiet = -1;
void hush() {
  std::fflush(stdout);
  quiet = dup(1);
  int dn = open("/dev/null", O_WRONLY);
  dup2(dn, 1);
  close(dn);
}
void unhush() {
  std::fflush(stdout);
  dup2(quiet, 1);
  close(quiet);
}

using clk = std::chrono::steady_clock;
double secs(clk::time_point a, clk::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct run {
  int16_t up, dw;
  long rels = 0;     // relatives made, the subject included
  size_t bytes = 0;  // arena used by the load
  double t = 1e9;    // best of the tries, seconds
  long dups = 0;     // further instances among them
};

long ndups() {
  long n = 0;
  for (const reltyp* r = fsrl; r; r = r->nxr) n += r->dup;
  return n;
}

// Loads r's limits `tries` times more; r keeps the best time of all.
void timeload(run& r, int16_t sbj, int tries) {
  upmx = r.up;
  dwmx = r.dw;
  for (int i = 0; i < tries; ++i) {
    hush();
    auto a = clk::now();
    ldindv(sbj);
    auto b = clk::now();
    unhush();
    r.t = std::min(r.t, secs(a, b));
    r.rels = nbrels + 1L;
    r.bytes = arnused();
  }
  r.dups = ndups();
}

// The name index over the persons 1 to np, each loaded once; seconds.
double timesrt(int16_t np) {
  fsrl = lsrl = nullptr;
  for (int16_t& w : rmks) w = 0;
  arnclr();
  hush();
  for (int16_t rin = 1; rin <= np; ++rin) getinv(nullptr, nullptr, rin, 0, 0);
  unhush();
  auto a = clk::now();
  srtnms();
  auto b = clk::now();
  return secs(a, b);
}

// A report line, shown at once: standard output is fully buffered.
[[gnu::format(printf, 1, 2)]] void say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

}  // namespace

int main() {
  // The loader's lines reach /dev/null in blocks however standard output is
  // connected, so a terminal does not turn each one into a write of its own.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  setenv("KINKIT_NOPAUSE", "1", 1);
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  int gens = 0;
  int16_t sbj = build(db, 30000, gens);
  db.write(d.path);
  pafbuild::openpaf(d.path);
  say("database: %zu persons, %zu marriages, %d generations; subject %d\n",
      db.indv.size() - 1, db.fam.size() - 1, gens, sbj);
  say("(the loader's duplicate, progress and closing lines go to /dev/null while timed)\n");

  // Loads of growing size from the same subject.
  std::vector<run> rn;
  for (int16_t g = 1; g <= 40; ++g) {
    run r{g, g};
    timeload(r, sbj, 1);
    rn.push_back(r);
    if (r.rels > 1500000 || (g > 1 && r.rels == rn[rn.size() - 2].rels)) break;
  }
  run lrg = rn.back();
  for (const run& r : rn)
    if (r.rels <= 1500000 && r.rels > 200000) lrg = r;
  timeload(lrg, sbj, 1);

  // Two loads, one making about 4 times the relatives of the other, from
  // the loads on the lines through the large one's limits.
  std::vector<run> cand = rn;
  auto count = [&](int16_t up, int16_t dw) {
    upmx = up;
    dwmx = dw;
    hush();
    ldindv(sbj);
    unhush();
    run r{up, dw};
    r.rels = nbrels + 1L;
    r.dups = ndups();
    cand.push_back(r);
  };
  for (int16_t g = 0; g < lrg.dw; ++g) count(lrg.up, g);
  for (int16_t g = 1; g < lrg.up; ++g) count(g, lrg.dw);
  // Of the pairs with 3.5 to 4.5 times the relatives, the one whose shares
  // of further instances (which cost a duplicate line each) are closest.
  run sml = lrg, big = lrg;
  double bestq = 1e9;
  for (const run& b : cand)
    for (const run& a : cand) {
      double k = static_cast<double>(b.rels) / a.rels;
      if (b.rels < 200000 || b.rels > 1500000 || k < 3.5 || k > 4.5) continue;
      double q = std::abs(static_cast<double>(b.dups) / b.rels - static_cast<double>(a.dups) / a.rels) +
                 std::abs(k - 4.0) / 100;
      if (q < bestq) {
        bestq = q;
        sml = a;
        big = b;
      }
    }

  // Timed in rounds over a while, as a shared machine is slower at times:
  // each figure keeps its best time, and the ratio is the median of the
  // rounds' ratios, the pair being timed back to back in each round.
  const int16_t np = static_cast<int16_t>(std::min<size_t>(db.indv.size() - 1, 30000));
  double ts = 1e9;
  std::vector<double> rto;
  sml.t = big.t = 1e9;
  for (int i = 0; i < 9; ++i) {
    run s{sml.up, sml.dw}, b{big.up, big.dw};
    timeload(s, sbj, 1);
    timeload(b, sbj, 1);
    rto.push_back(b.t / s.t);
    sml.t = std::min(sml.t, s.t);
    big.t = std::min(big.t, b.t);
    sml.rels = s.rels;
    big.rels = b.rels;
    timeload(lrg, sbj, 1);
    ts = std::min({ts, timesrt(np), timesrt(np)});
  }
  std::nth_element(rto.begin(), rto.begin() + rto.size() / 2, rto.end());
  const double ratio = rto[rto.size() / 2];
  say("further instances in the large load: %.1f%%\n", 100.0 * lrg.dups / lrg.rels);
  say("large load (limits %d and %d): %ld relatives in %.3f s: %.0f relatives/s, "
      "%.3f us and %.1f bytes per relative (target 2 us, 160 bytes: %s)\n",
      lrg.up, lrg.dw, lrg.rels, lrg.t, lrg.rels / lrg.t, lrg.t * 1e6 / lrg.rels,
      static_cast<double>(lrg.bytes) / lrg.rels,
      lrg.t * 1e6 / lrg.rels <= 2 && lrg.bytes <= 160.0 * lrg.rels ? "met" : "MISSED");
  say("linearity: %ld relatives (limits %d, %d) in %.4f s, %ld (limits %d, %d) in "
      "%.4f s: %.2f times the relatives in %.2f times the time (median of %zu rounds; "
      "must stay under 4.5: %s)\n",
      sml.rels, sml.up, sml.dw, sml.t, big.rels, big.up, big.dw, big.t,
      static_cast<double>(big.rels) / sml.rels, ratio, rto.size(), ratio < 4.5 ? "met" : "MISSED");
  say("further instances (each prints its duplicate line): %.1f%% and %.1f%% of the "
      "relatives\n",
      100.0 * sml.dups / sml.rels, 100.0 * big.dups / big.rels);

  say("srtnms over %d distinct persons: %.1f ms (target under 50 ms: %s)\n", np,
      ts * 1e3, ts < 0.05 ? "met" : "MISSED");
  return 0;
}

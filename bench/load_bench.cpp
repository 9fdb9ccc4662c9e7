// Loading relatives on a generated database of about 30,000 persons: speed
// and memory per relative made, linearity, the name index, and tasks typed at
// the menu with their reports to a file (time, system calls and memory).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "graph/arena.h"
#include "graph/relatives.h"
#include "graph/loader.h"
#include "shell/kinkit.h"
#include "pafbuild.h"
#include "notes.h"
#include "quiet.h"
#include "dialogue/run_parameters.h"
#include "platform/platform.h"
#include "reports/ancestors.h"
#include "reports/paging.h"
#include "shell/kinkit.h"
#include "tokenizer/tokenizer.h"

using namespace kinkit;
using bench::hush;
using bench::say;
using bench::unhush;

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

const char* const towns[] = {"Alder Falls", "Iverly", "Harrow Cross", "Dunmore Ford", "Cold Spring",
                             "Marsh End", "Kelby"};

// What the reports show of a person: a birth (date, and a place most of the
// time), a death before 1940, a marriage date for most families, and a note
// of 1 to 3 records for one person in three. Years follow the record
// numbers, which the generations made in order.
void events(pafbuild::pafdb& db) {
  const size_t n = db.indv.size();
  for (size_t rin = 1; rin < n; ++rin) {
    kinkit::indvstr& r = db.indv[rin];
    const int yr = 1700 + static_cast<int>(290 * rin / n);
    r.birth.evdate = pafbuild::mkdate(yr, 1 + uni(12), uni(29));
    if (uni(4)) r.birth.plx1 = db.name(towns[uni(std::size(towns))]);
    if (yr < 1940) {
      r.death.evdate = pafbuild::mkdate(yr + 40 + uni(50), uni(13), 0);
      if (uni(2)) r.death.plx1 = db.name(towns[uni(std::size(towns))]);
    }
    if (uni(3) == 0) r.notes = db.note(bench::note(uni));
  }
  for (size_t m = 1; m < db.fam.size(); ++m)
    if (uni(4) && db.fam[m].hu)
      db.fam[m].mrg.evdate = pafbuild::mkdate(
          1722 + static_cast<int>(290 * static_cast<size_t>(db.fam[m].hu) / n), 1 + uni(12), 1 + uni(28));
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
  for (const reltyp* r = graph.fsrl; r; r = r->nxr) n += r->dup;
  return n;
}

// Loads r's limits `tries` times more; r keeps the best time of all.
void timeload(run& r, int16_t sbj, int tries) {
  graph.upmx = r.up;
  graph.dwmx = r.dw;
  for (int i = 0; i < tries; ++i) {
    hush();
    auto a = clk::now();
    ldindv(sbj);
    auto b = clk::now();
    unhush();
    r.t = std::min(r.t, secs(a, b));
    r.rels = graph.nbrels + 1L;
    r.bytes = arnused();
  }
  r.dups = ndups();
}

// The name index over the persons 1 to np, each loaded once; seconds.
double timesrt(int16_t np) {
  grclr();
  hush();
  for (int16_t rin = 1; rin <= np; ++rin) getinv(nullptr, nullptr, rin, 0, 0);
  unhush();
  auto a = clk::now();
  srtnms();
  auto b = clk::now();
  return secs(a, b);
}

// Task 3's work before its first line: the load at lrg's limits and the
// name index over it; seconds, best of `tries`.
double timeldsrt(const run& lrg, int16_t sbj, int tries) {
  graph.upmx = lrg.up;
  graph.dwmx = lrg.dw;
  double best = 1e9;
  for (int i = 0; i < tries; ++i) {
    hush();
    auto a = clk::now();
    ldindv(sbj);
    srtnms();
    auto b = clk::now();
    unhush();
    best = std::min(best, secs(a, b));
  }
  return best;
}

// A field of /proc/<pid>/io (syscr: read system calls, syscw: writes).
long procio(const std::string& pid, const std::string& key) {
  std::ifstream f("/proc/" + pid + "/io");
  std::string k;
  long v;
  while (f >> k >> v)
    if (k == key + ":") return v;
  return -1;
}

// A line typed at the task menu in this process: its task is run.
void typetask(const std::string& line) {
  input_use_string(line + "\n");
  tokens.ntk = -1;
  tokens.itk = 0;
  dotask();
}

// One task typed at the menu in this process, its report to the disk file
// fn (chosen with task 9 first, not timed): seconds from the typed line to
// the return to the menu, the file's stream flushed.
double timetask(const std::string& line, const std::string& fn) {
  hush();
  typetask("9 3 " + fn + " 1");
  auto a = clk::now();
  typetask(line);
  std::fflush(output.otfp);
  auto b = clk::now();
  typetask("9 1");   // the screen again: the file is closed
  unhush();
  return secs(a, b);
}

// The program itself run in dir on the typed input, standard output (the screen) to
// out.
struct prog {
  double t = -1;     // seconds from start to exit
  long reads = -1;   // read system calls (read, pread...)
  long writes = -1;
  long rchar = -1;   // bytes read (the database files, the input, the libraries)
  long kb = -1;      // peak resident memory
  int status = -1;
};
prog runprog(const std::string& dir, const std::string& in, const std::string& out) {
  prog r;
  auto a = clk::now();
  pid_t pid = fork();
  if (pid == 0) {
    int fi = open(in.c_str(), O_RDONLY);
    int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(fi, 0);
    dup2(fo, 1);
    setenv("KINKIT_NOPAUSE", "1", 1);
    execl(KINKIT_BIN, "kinkit", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return r;
  siginfo_t si{};
  waitid(P_PID, static_cast<id_t>(pid), &si, WEXITED | WNOWAIT);   // a zombie keeps its counts
  auto b = clk::now();
  r.reads = procio(std::to_string(pid), "syscr");
  r.writes = procio(std::to_string(pid), "syscw");
  r.rchar = procio(std::to_string(pid), "rchar");
  int st = 0;
  rusage ru{};
  wait4(pid, &st, 0, &ru);
  r.t = secs(a, b);
  r.kb = ru.ru_maxrss;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A child's peak memory counts from its fork, so the program is started by a
// small process forked before the bench grows: lines "dir<TAB>input file<TAB>out"
// in, "t reads writes kb status" out. The typed input is in a file.
std::FILE* lnreq = nullptr;
std::FILE* lnrsp = nullptr;
void startlauncher() {
  int rq[2], rp[2];
  if (pipe(rq) != 0 || pipe(rp) != 0) return;
  if (fork() == 0) {
    close(rq[1]);
    close(rp[0]);
    std::ifstream req("/proc/self/fd/" + std::to_string(rq[0]));
    std::FILE* rsp = fdopen(rp[1], "w");
    std::string dir, in, out;
    while (std::getline(req, dir, '\t') && std::getline(req, in, '\t') && std::getline(req, out)) {
      prog p = runprog(dir, in, out);
      std::fprintf(rsp, "%f %ld %ld %ld %ld %d\n", p.t, p.reads, p.writes, p.rchar, p.kb, p.status);
      std::fflush(rsp);
    }
    _exit(0);
  }
  close(rq[0]);
  close(rp[1]);
  lnreq = fdopen(rq[1], "w");
  lnrsp = fdopen(rp[0], "r");
}
prog launch(const std::string& dir, const std::string& input, const std::string& out) {
  prog p;
  const std::string in = dir + "/request.txt";
  std::ofstream(in) << input;
  std::fprintf(lnreq, "%s\t%s\t%s\n", dir.c_str(), in.c_str(), out.c_str());
  std::fflush(lnreq);
  if (std::fscanf(lnrsp, "%lf %ld %ld %ld %ld %d", &p.t, &p.reads, &p.writes, &p.rchar, &p.kb,
                  &p.status) != 6)
    p = prog{};
  return p;
}

// A task's figures: best time in this process, the program's run, and the
// size of the report file it wrote.
struct task {
  double t = 1e9;   // seconds
  double us = 0;    // per relative
  double bpr = 0;   // bytes of peak memory per relative over the idle run
  long bytes = 0;   // of the report file
  prog p;
};

long filesize(const std::string& fn) {
  std::ifstream f(fn, std::ios::binary | std::ios::ate);
  return f ? static_cast<long>(f.tellg()) : -1;
}

// A task on the large load: best time in this process over `rounds`, then
// one run of the program for its system calls and memory. Its reads and
// memory are counted over a run that only opens the files (idle). The
// program reads a file whole at its first record, so the bytes the run read
// beyond the idle run's (the files it used) count with the idle run's memory.
task bench_task(const char* what, const std::string& line, const run& lrg,
                const std::string& dir, const prog& idle, bool graph, int rounds) {
  const std::string fn = "report.lst";
  task k;
  for (int i = 0; i < rounds; ++i) k.t = std::min(k.t, timetask(line, fn));
  k.bytes = filesize(fn);
  k.us = k.t * 1e6 / lrg.rels;
  prog& p = k.p;
  p = launch(dir, "9 3 " + fn + " 1\n" + line + "\n0\n", "/dev/null");
  const double rpk = 1000.0 * static_cast<double>(p.reads - idle.reads) / lrg.rels;
  const double readkb = static_cast<double>(p.rchar - idle.rchar) / 1024;
  k.bpr = 1024.0 * (p.kb - idle.kb - readkb) / lrg.rels;
  say("%s (\"%s\", %ld relatives): %.3f s, %.3f us per relative (target 1 us: %s); "
      "program run %.3f s, exit status %d: %ld reads, %ld more than the idle run's, %.3f per "
      "1,000 relatives (target 1: %s), %ld writes; peak memory %.1f MB, %.1f bytes per "
      "relative over the %.1f MB of a run that only opens the files and the %.1f MB read "
      "beyond it (target 120: %s)\n",
      what, line.c_str(), lrg.rels, k.t, k.us, k.us <= 1 ? "met" : "MISSED", p.t, p.status,
      p.reads, p.reads - idle.reads, rpk, rpk <= 1 ? "met" : "MISSED", p.writes, p.kb / 1024.0,
      k.bpr, idle.kb / 1024.0, readkb / 1024,
      !graph ? "none, it loads no graph" : k.bpr <= 120 ? "met" : "MISSED");
  return k;
}

// The floor under a report: the four database files under dir read whole
// and `bytes` written to a new file in dir in blocks of 64 kB; seconds, best
// of 5 (-1 if a file is missing).
double floortime(const std::string& dir, long bytes) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    for (const char* n : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"})
      if (e.path().filename() == n) files.push_back(e.path().string());
  if (files.size() != 4) return -1;
  std::vector<char> buf(1 << 16, 'x');
  const std::string out = dir + "/floor.lst";
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    auto a = clk::now();
    for (const std::string& f : files) {
      int fd = open(f.c_str(), O_RDONLY);
      struct stat st {};
      if (fd < 0 || fstat(fd, &st) != 0) return -1;
      std::vector<char> all(static_cast<size_t>(st.st_size));
      for (size_t got = 0; got < all.size();) {
        ssize_t n = read(fd, all.data() + got, all.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      close(fd);
    }
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    for (long left = bytes; left > 0;) {
      ssize_t n = write(fd, buf.data(), static_cast<size_t>(std::min<long>(left, 1 << 16)));
      if (n <= 0) break;
      left -= n;
    }
    close(fd);
    auto b = clk::now();
    best = std::min(best, secs(a, b));
  }
  std::remove(out.c_str());
  return best;
}

}  // namespace

int main() {
  graph.sink = ldconsole();   // the program's lines, as a user gets them
  // The loader's lines reach /dev/null in blocks however standard output is
  // connected, so a terminal does not turn each one into a write of its own.
  // (glibc takes the size only with a buffer of the caller's.)
  static char outbuf[1 << 16];
  std::setvbuf(stdout, outbuf, _IOFBF, sizeof outbuf);
  startlauncher();
  setenv("KINKIT_NOPAUSE", "1", 1);
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  int gens = 0;
  int16_t sbj = build(db, 30000, gens);
  events(db);
  db.write(d.path);
  // KINKIT_BENCH_DB=dir keeps a copy of the database there, to profile or trace.
  if (const char* keep = std::getenv("KINKIT_BENCH_DB")) db.write(keep);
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
    graph.upmx = up;
    graph.dwmx = dw;
    hush();
    ldindv(sbj);
    unhush();
    run r{up, dw};
    r.rels = graph.nbrels + 1L;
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
      "%.3f us and %.1f bytes per relative (target 1 us, 160 bytes: %s)\n",
      lrg.up, lrg.dw, lrg.rels, lrg.t, lrg.rels / lrg.t, lrg.t * 1e6 / lrg.rels,
      static_cast<double>(lrg.bytes) / lrg.rels,
      lrg.t * 1e6 / lrg.rels <= 1 && lrg.bytes <= 160.0 * lrg.rels ? "met" : "MISSED");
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

  // Tasks typed at the menu on the large load's limits, reports to a file
  // in the database's folder.
  console_use_memory();
  izchclss();
  if (chdir(d.path.c_str()) != 0) return 1;
  const std::string lim =
      std::to_string(sbj) + " " + std::to_string(lrg.up) + " " + std::to_string(lrg.dw);
  prog idle = launch(d.path, "0\n", "/dev/null");
  const double filekb = (db.indv.size() * 92.0 + db.fam.size() * 28.0 + db.names.size() * 21.0 +
                         db.notes.size() * 256.0) / 1024;
  say("program run that only opens the files: %.3f s, %ld reads, peak memory %.1f MB "
      "(the files hold %.1f MB; none is read before a task asks for a record)\n",
      idle.t, idle.reads, idle.kb / 1024.0, filekb / 1024);
  // The tasks on the large load, on the load of descendants for tasks 1
  // and 2, and on all the ancestors the tree gives the subject for task 7
  // (its relatives are the entries of its list: up to the large load's
  // limit they are too few to outweigh the fixed costs of a report). Task
  // 6 joins this table with the line typed to run it and the relatives it
  // loads.
  // Tasks 1 and 2 follow descendants only: the first person of the first
  // generation, as many generations down as keep the load under 1.5 million.
  run dsc{0, 1};
  for (int16_t g = 1; g <= gens; ++g) {
    run r{0, g};
    timeload(r, 1, 1);
    if (r.rels > 1500000) break;
    dsc = r;
  }
  const std::string dlim = "1 " + std::to_string(dsc.dw);
  const auto agen = static_cast<int16_t>(gens + 1);   // the subject's generation and every one above
  run anc{agen, 0};
  anc.rels = static_cast<long>(ahntfl(sbj, agen).size());
  struct row {
    const char* what;
    std::string line;
    const run& load;
    bool graph = true;  // loads the relative graph (its bytes count in the loading figure)
  };
  const row tasks[] = {
      {"task 11", "11 " + lim, lrg},
      {"task 3", "3 " + lim, lrg},
      {"task 1", "1 " + dlim, dsc},
      {"task 2", "2 " + dlim, dsc},
      {"task 7", "7 " + std::to_string(sbj) + " " + std::to_string(agen), anc, false},
  };
  double worstbpr = 0;
  for (const row& w : tasks) {
    // Task 3 is put against the floor, itself a best of 5: more rounds for it.
    task k = bench_task(w.what, w.line, w.load, d.path, idle, w.graph, w.line[0] == '3' ? 7 : 3);
    if (w.graph) worstbpr = std::max(worstbpr, k.bpr);
    if (w.line[0] != '3') continue;
    const double fl = floortime(d.path, k.bytes);
    say("task 3 against the floor: %.1f MB written in %.3f s; reading the four files and "
        "writing %.1f MB takes %.3f s: %.1f times the floor (target 5: %s); the program's "
        "run, start to exit, is %.1f times\n",
        k.bytes / 1e6, k.t, k.bytes / 1e6, fl, k.t / fl, k.t <= 5 * fl ? "met" : "MISSED",
        k.p.t / fl);
    // What of it comes before the report's first line, which no writing can shorten.
    const double ls = timeldsrt(w.load, sbj, 7);
    say("of which loading the %ld relatives and sorting their names: %.3f s, %.1f times the "
        "floor; the report's writing: %.3f s, %.1f times\n",
        w.load.rels, ls, ls / fl, std::max(0.0, k.t - ls), std::max(0.0, k.t - ls) / fl);
  }
  // Task 6 loads the first person at limits 1, 2, ... until the second is in
  // the load: here a person no load below limit 8 reaches. Its time is
  // put against the relatives of its last load alone (each load before it
  // is smaller), so the figure is a bound from above.
  {
    graph.upmx = graph.dwmx = 8;
    hush();
    ldindv(sbj);
    unhush();
    std::map<int16_t, int> near;   // by person: the smallest limit that loads one of them
    for (const reltyp* r = graph.fsrl; r; r = r->nxr) {
      const int l = std::max(r->gu, r->gd);
      auto [it, fresh] = near.emplace(r->rin, l);
      if (!fresh) it->second = std::min(it->second, l);
    }
    int16_t far = 0;
    for (const auto& [rin, l] : near)
      if (l == 8 && far == 0) far = rin;
    if (far != 0) {
      const std::string line = "6 " + std::to_string(sbj) + " " + std::to_string(far);
      double t = 1e9;
      for (int i = 0; i < 3; ++i) t = std::min(t, timetask(line, "report.lst"));
      const long rels = graph.nbrels + 1L;
      const double us = t * 1e6 / static_cast<double>(rels);
      say("task 6 (\"%s\", its last load %ld relatives): %.3f s, %.3f us per relative of "
          "the last load (target 1 us: %s)\n",
          line.c_str(), rels, t, us, us <= 1 ? "met" : "MISSED");
    }
  }
  say("loading: %.1f bytes per relative in the arena of the large load, at most %.1f of "
      "peak memory per relative in the runs of the tasks that load the graph (target 120: %s)\n",
      static_cast<double>(lrg.bytes) / lrg.rels, worstbpr,
      worstbpr <= 120 && lrg.bytes <= 120.0 * lrg.rels ? "met" : "MISSED");

  // Start-up on the sample family: the menu shown and left at once.
  prog su;
  su.t = 1e9;
  for (int i = 0; i < 20; ++i) {
    prog p = launch(KINKIT_SAMPLE_DIR, "0\n", "/dev/null");
    if (p.status != 0) {
      say("start-up: the program's run on %s ended with status %d\n", KINKIT_SAMPLE_DIR,
          p.status);
      return 1;
    }
    su.t = std::min(su.t, p.t);
    su.kb = std::max(su.kb, p.kb);
  }
  say("start-up (\"0\" typed on the sample family): %.2f ms, best of 20 (target 3 ms: %s); "
      "peak memory %.2f MB (target 4 MB: %s)\n",
      su.t * 1e3, su.t <= 0.003 ? "met" : "MISSED", su.kb / 1024.0,
      su.kb <= 4 * 1024 ? "met" : "MISSED");
  return 0;
}

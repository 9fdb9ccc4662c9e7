// Tasks 1, 2 and 3 written to a disk file (a CR LF text stream, print
// format 1) on a generated database of about 30,000 persons with dates,
// places and notes: time per relative of each report, the load excluded,
// each run in a child process forked after the load.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/records.h"
#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "shell/kinkit.h"
#include "graph/relatives.h"
#include "pafbuild.h"
#include "notes.h"
#include "quiet.h"
#include "platform/textfile.h"
#include "reports/lists.h"
#include "reports/paging.h"
#include "reports/worksheets.h"

using namespace kinkit;
using bench::hush;
using bench::say;
using bench::unhush;

namespace {

uint32_t rs = 4711;
uint32_t uni(uint32_t n) {
  rs = rs * 1103515245u + 12345u;
  return (rs >> 8) % n;
}

const char* const surs[] = {"Adams", "Baker", "Clark", "Davis", "Evans", "Frank", "Green", "Hill",
                            "Irwin", "Jones", "King",  "Lewis", "Moore", "Nash",  "Owen",  "Price"};
const char* const givs[] = {"Ann", "Bob", "Cora", "Dan", "Eva", "Fred", "Gail", "Hugo",
                            "Ida", "Jack", "Kim", "Leo", "Mae", "Ned", "Opal", "Paul"};
const char* const towns[] = {"Alder Falls", "Iverly", "Harrow Cross", "Dunmore Ford", "Cold Spring"};

// A person with a birth (a date, a town most of the time), a death for some
// and a note for one in three.
int16_t person(pafbuild::pafdb& db, const std::string& sn, char sx, int yr) {
  int16_t p = db.addindv(sn, givs[uni(16)], sx, uni(2) ? givs[uni(16)] : "");
  kinkit::indvstr& r = db.person(p);
  r.birth.evdate = pafbuild::mkdate(yr, 1 + uni(12), uni(29));
  if (uni(4)) r.birth.plx1 = db.name(towns[uni(5)]);
  if (yr < 1940) r.death.evdate = pafbuild::mkdate(yr + 40 + uni(50), uni(13), 0);
  if (uni(3) == 0) r.notes = db.note(bench::note(uni));
  return p;
}

// Descendants of one couple, each married to an outsider, until the
// database holds about n persons; the generations made are returned.
int build(pafbuild::pafdb& db, size_t n) {
  int16_t h = person(db, "Adams", 'M', 1700), w = person(db, "Baker", 'F', 1702);
  std::vector<int16_t> cpl{db.addfam(h, w)};
  db.family(cpl[0]).mrg.evdate = pafbuild::mkdate(1722, 5, 1);
  int gens = 0, yr = 1725;
  while (db.indv.size() < n) {
    ++gens;
    std::vector<int16_t> nx;
    for (int16_t m : cpl) {
      std::string sn = db.names[std::abs(db.indv[db.fam[m].hu].sname)];
      for (uint32_t k = 2 + uni(3); k > 0 && db.indv.size() < n; --k) {
        char sx = uni(2) ? 'M' : 'F';
        int16_t c = person(db, sn, sx, yr + uni(10));
        db.addchild(m, c);
        int16_t o = person(db, surs[uni(16)], sx == 'M' ? 'F' : 'M', yr + uni(10));
        int16_t f = sx == 'M' ? db.addfam(c, o) : db.addfam(o, c);
        if (uni(3)) db.family(f).mrg.evdate = pafbuild::mkdate(yr + 22, 1 + uni(12), 1 + uni(28));
        nx.push_back(f);
      }
    }
    cpl = nx;
    yr += 28;
  }
  return gens;
}

using clk = std::chrono::steady_clock;

void load(int16_t sbj, int16_t up, int16_t dw, bool idx) {
  graph.upmx = up;
  graph.dwmx = dw;
  hush();
  ldindv(sbj);
  if (idx) srtnms();
  unhush();
}

void alphabetical() {
  for (const reltyp* h : graph.nsrtix)
    for (const reltyp* r = h; r; r = r->nxs)
      if (!dsprel(r)) return;
}

// The report's body written to a new file in format 1: seconds. Run in a
// child process, so that every run starts from the state the load left (a
// report keeps what it has written in module state of its own).
double onerpt(const char* title, void (*body)()) {
  int fd[2];
  if (pipe(fd) != 0) return -1;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    std::string err;
    std::FILE* f = open_text_file("reports_bench.lst", err);
    if (!f) _exit(1);
    output.otfp = f;
    output.flty = 3;
    output.lnmx = 60;
    output.bkty = 'w';
    const char fm1[] = {18, 27, 65, 12, 27, 50, 0};
    std::memcpy(output.ctlstg, fm1, sizeof fm1);
    auto a = clk::now();
    izdsp(title, graph.fsrl);
    body();
    std::fclose(f);
    auto b = clk::now();
    const double t = std::chrono::duration<double>(b - a).count();
    _exit(write(fd[1], &t, sizeof t) == sizeof t ? 0 : 1);
  }
  close(fd[1]);
  double t = -1;
  if (pid < 0 || read(fd[0], &t, sizeof t) != sizeof t) t = -1;
  close(fd[0]);
  int st = 0;
  if (pid > 0) waitpid(pid, &st, 0);
  return t;
}

// The report written best of 5; prints the time per relative loaded.
void timerpt(const char* name, const char* title, void (*body)()) {
  long rels = graph.nbrels + 1L;
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double t = onerpt(title, body);
    if (t < 0) {
      say("%s: the run writing reports_bench.lst failed\n", name);
      std::exit(1);
    }
    best = std::min(best, t);
  }
  std::FILE* g = std::fopen("reports_bench.lst", "rb");
  long bytes = 0;
  if (g && std::fseek(g, 0, SEEK_END) == 0) bytes = std::ftell(g);
  if (g) std::fclose(g);
  std::remove("reports_bench.lst");
  say("%s: %ld relatives, %.1f MB written in %.3f s: %.2f us per relative\n", name, rels,
      bytes / 1e6, best, best * 1e6 / rels);
}

}  // namespace

int main() {
  graph.sink = ldconsole();   // the program's lines, as a user gets them
  setenv("KINKIT_NOPAUSE", "1", 1);
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  const int gens = build(db, 30000);
  db.write(d.path);
  pafbuild::openpaf(d.path);
  if (chdir(d.path.c_str()) != 0) return 1;
  say("database: %zu persons, %zu marriages, %zu notes records, %d generations\n",
      db.indv.size() - 1, db.fam.size() - 1, db.notes.size() - 1, gens);

  load(1, 0, static_cast<int16_t>(gens), false);
  timerpt("task 1, worksheets", " DESCENDANTS DATA SHEET for", [] {
    wwsttl(graph.fsrl);
    std::vector<int16_t> lvbyr(35);
    wrfwks(1, graph.fsrl, lvbyr);
  });
  timerpt("task 2, descendant list", " Descendants of ", [] { wrdnds(1, graph.fsrl); });
  // Task 3 from a person some generations down: ancestors, their other
  // descendants and their spouses.
  int16_t mid = 0;
  for (const reltyp* r = graph.fsrl; r; r = r->nxr)
    if (r->gd == gens / 2 && !isspse(r)) mid = r->rin;
  load(mid, static_cast<int16_t>(gens / 2), static_cast<int16_t>(gens), true);
  timerpt("task 3, relatives alphabetically", " Relatives of ", alphabetical);
  return 0;
}

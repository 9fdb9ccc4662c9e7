// Importing a generated GEDCOM of 30,000 and of 32,000 persons and exporting
// the first database again: the time and peak memory of kinkit-import and
// kinkit-export, each run as a child process so that its figures are its own.
// `import_bench --gedcom N FILE` only writes the GEDCOM of N persons to FILE
// (the peer comparison imports the same tree).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

uint32_t rs = 2718;
uint32_t uni(uint32_t n) {
  rs = rs * 1103515245u + 12345u;
  return (rs >> 8) % n;
}

const char* const givs[] = {"Anna", "Bertil", "Clara", "David", "Elin", "Frans", "Greta", "Hugo",
                            "Ida",  "Johan",  "Karin", "Lars",  "Maja", "Nils",  "Olga",  "Per",
                            "Rut",  "Sven",   "Tora",  "Ulf",   "Vera", "Axel",  "Britt", "Carl"};
const char* const mos[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A tree of about n persons: couples with up to six children, each child
// marrying into a new family with a newcomer; many share one source note.
std::string gedcom(int n) {
  struct per {
    int fams = 0, famc = 0, year;
    bool man;
  };
  std::vector<per> ps(1);
  std::vector<std::vector<int>> fams(1);  // husband, wife, children
  auto add = [&](bool man, int year) {
    ps.push_back({0, 0, year, man});
    return int(ps.size()) - 1;
  };
  std::vector<int> open;  // children still to marry
  open.push_back(add(true, 1700));
  for (size_t k = 0; k < open.size() && int(ps.size()) <= n; ++k) {
    int c = open[k];
    int sp = add(!ps[size_t(c)].man, ps[size_t(c)].year + int(uni(7)) - 3);
    int h = ps[size_t(c)].man ? c : sp, w = ps[size_t(c)].man ? sp : c;
    fams.push_back({h, w});
    int f = int(fams.size()) - 1;
    ps[size_t(h)].fams = ps[size_t(w)].fams = f;
    int kids = int(uni(6)) + 1;
    for (int i = 0; i < kids && int(ps.size()) <= n; ++i) {
      int ch = add(uni(2) == 0, ps[size_t(c)].year + 22 + 3 * i + int(uni(3)));
      ps[size_t(ch)].famc = f;
      fams[size_t(f)].push_back(ch);
      if (uni(3) != 0) open.push_back(ch);
    }
  }
  std::string s = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
  char b[256];
  for (size_t i = 1; i < ps.size(); ++i) {
    const per& p = ps[i];
    std::snprintf(b, sizeof b, "0 @I%zu@ INDI\n1 NAME %s %s /Surname%u/\n1 SEX %c\n", i,
                  givs[uni(24)], givs[uni(24)], uni(3000), p.man ? 'M' : 'F');
    s += b;
    std::snprintf(b, sizeof b, "1 BIRT\n2 DATE %u %s %d\n2 PLAC Town%u, County%u, State%u, Land\n",
                  uni(28) + 1, mos[uni(12)], p.year, uni(2000), uni(300), uni(50));
    s += b;
    if (p.year < 1930) {
      std::snprintf(b, sizeof b, "1 DEAT\n2 DATE ABT %d\n", p.year + 40 + int(uni(50)));
      s += b;
    }
    if (p.famc) s += "1 FAMC @F" + std::to_string(p.famc) + "@\n";
    if (p.fams) s += "1 FAMS @F" + std::to_string(p.fams) + "@\n";
    if (i % 3 == 0 && i % 10 != 0) s += "1 NOTE @N1@\n";
    if (i % 10 == 0)
      s += "1 NOTE Person " + std::to_string(i) +
           " was a farmer in the valley.\n2 CONT Moved to the coast in later years\n2 CONC  "
           "and kept bees.\n";
  }
  for (size_t f = 1; f < fams.size(); ++f) {
    std::snprintf(b, sizeof b, "0 @F%zu@ FAM\n1 HUSB @I%d@\n1 WIFE @I%d@\n1 MARR\n2 DATE %d\n", f,
                  fams[f][0], fams[f][1], ps[size_t(fams[f][0])].year + 22);
    s += b;
    for (size_t c = 2; c < fams[f].size(); ++c)
      s += "1 CHIL @I" + std::to_string(fams[f][c]) + "@\n";
  }
  // A source note that a third of the persons share.
  s += "0 @N1@ NOTE Parish register of the valley, copied by hand from the original books.\n";
  for (int l = 0; l < 40; ++l)
    s += "1 CONT Volume " + std::to_string(l + 1) +
         ": baptisms, marriages and burials, with the names of witnesses and godparents.\n";
  return s + "0 TRLR\n";
}

bool writefile(const fs::path& p, const std::string& s) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  bool ok = f && std::fwrite(s.data(), 1, s.size(), f) == s.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", p.c_str());
  return ok;
}

struct result {
  double best = 1e9;  // seconds, best of the runs
  long peak = 0;      // ru_maxrss, kB
  size_t size = 0;    // bytes of GEDCOM
  std::string summary;
};

// Imports a generated GEDCOM of n persons `runs` times. A child's ru_maxrss
// starts from what the bench holds when it forks, so the GEDCOM text is
// freed and the freed memory given back to the system first.
bool import(const fs::path& bin, const fs::path& dir, int n, int runs, result& r) {
  {
    std::string ged = gedcom(n);
    r.size = ged.size();
    if (!writefile(dir / "big.ged", ged)) return false;
  }
  malloc_trim(0);
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(dir / "db");
    std::fflush(stdout);  // else the child's freopen writes the buffered lines again
    auto a = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      std::string out = (dir / "summary.txt").string();
      if (!std::freopen(out.c_str(), "w", stdout)) _exit(127);
      execl(bin.c_str(), bin.c_str(), (dir / "big.ged").c_str(), (dir / "db").c_str(), nullptr);
      _exit(127);
    }
    int st = 0;
    struct rusage ru {};
    wait4(pid, &st, 0, &ru);
    auto b = std::chrono::steady_clock::now();
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
      std::fprintf(stderr, "kinkit-import failed (%s)\n", bin.c_str());
      return false;
    }
    r.best = std::min(r.best, std::chrono::duration<double>(b - a).count());
    r.peak = std::max(r.peak, ru.ru_maxrss);
  }
  std::FILE* f = std::fopen((dir / "summary.txt").c_str(), "r");
  char line[256] = "";
  if (f && std::fgets(line, sizeof line, f)) r.summary = line;
  if (f) std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--gedcom") {
    rs = 2718;
    return writefile(argv[3], gedcom(std::atoi(argv[2]))) ? 0 : 1;
  }
  fs::path bin = fs::absolute(fs::path(argv[0])).parent_path() / "kinkit-import";
  fs::path dir = fs::temp_directory_path() / ("kinkit_import_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  result r;
  int persons = 30000;
  if (!import(bin, dir, persons, 5, r)) return 1;
  std::printf("kinkit-import of %d persons (%.1f MB of GEDCOM): %s", persons,
              double(r.size) / 1e6, r.summary.c_str());
  std::printf(
      "time %.3f s (best of 5, target under 1 s: %s); peak memory %.1f MB "
      "(ru_maxrss of the process, target under 100 MB: %s)\n",
      r.best, r.best < 1.0 ? "met" : "MISSED", double(r.peak) / 1024,
      r.peak < 100 * 1024 ? "met" : "MISSED");

  // kinkit-export of the database just made, and the database made again
  // from its GEDCOM compared with it byte for byte.
  std::fflush(stdout);  // the children must not write what is buffered again
  fs::path exp = bin.parent_path() / "kinkit-export";
  double ebest = 1e9;
  long epeak = 0;
  for (int run = 0; run < 5; ++run) {
    auto a = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
      execl(exp.c_str(), exp.c_str(), (dir / "db").c_str(), (dir / "out.ged").c_str(), nullptr);
      _exit(127);
    }
    int st = 0;
    struct rusage ru {};
    wait4(pid, &st, 0, &ru);
    auto b = std::chrono::steady_clock::now();
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
      std::fprintf(stderr, "kinkit-export failed (%s)\n", exp.c_str());
      return 1;
    }
    ebest = std::min(ebest, std::chrono::duration<double>(b - a).count());
    epeak = std::max(epeak, ru.ru_maxrss);
  }
  std::string again = "'" + bin.string() + "' '" + (dir / "out.ged").string() + "' '" +
                      (dir / "db2").string() + "' >/dev/null 2>&1";
  bool same = std::system(again.c_str()) == 0;
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"}) {
    std::string c = "cmp -s '" + (dir / "db" / "paf" / f).string() + "' '" +
                    (dir / "db2" / "paf" / f).string() + "'";
    same = same && std::system(c.c_str()) == 0;
  }
  std::printf(
      "kinkit-export of the same database (%.1f MB of GEDCOM): time %.3f s (best of 5, "
      "target at most 0.1 s: %s; %.2f of the import's time); peak memory %.1f MB; "
      "imported again: %s\n",
      double(fs::file_size(dir / "out.ged")) / 1e6, ebest, ebest <= 0.1 ? "met" : "MISSED",
      ebest / r.best, double(epeak) / 1024, same ? "the same four files" : "FILES DIFFER");

  // The tree the peers are compared on. Its time is held to the time of
  // the import that kept every GEDCOM line in memory, on this machine.
  const double before = 0.30;
  // The peak of LifeLines' own import of this tree on this machine, from
  // make bench-peers (MB): the import holds at most as much.
  const double peer = 12.0;
  persons = 32000;
  rs = 2718;
  r = result{};
  if (!import(bin, dir, persons, 5, r)) return 1;
  std::printf("kinkit-import of %d persons (%.1f MB of GEDCOM): %s", persons,
              double(r.size) / 1e6, r.summary.c_str());
  std::printf(
      "time %.3f s (best of 5, target no slower than the %.2f s of the import that held "
      "every line: %s); peak memory %.1f MB (target 30 MB: %s)\n",
      r.best, before, r.best <= before ? "met" : "MISSED", double(r.peak) / 1024,
      r.peak <= 30 * 1024 ? "met" : "MISSED");
  std::printf("peak memory %.2f of the %.0f MB of LifeLines' import of the same tree (target at most 1.0: %s)\n",
              double(r.peak) / 1024 / peer, peer, double(r.peak) / 1024 <= peer ? "met" : "MISSED");
  fs::remove_all(dir);
  return 0;
}

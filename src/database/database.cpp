#include "database/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"

namespace kinkit {

namespace {
bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The line on standard error after the message of a missing kinkit.cfg:
// why, and how to come by a database. err is the errno of the open.
void cfghint(int err) {
  std::string why;
  struct stat st;
  if (!dbdir.empty() && stat(dbdir.c_str(), &st) != 0) {
    why = dbdir + ": " + std::strerror(errno);
  } else if (!dbdir.empty() && !S_ISDIR(st.st_mode)) {
    why = dbdir + ": " + std::strerror(ENOTDIR);
  } else if (err != ENOENT) {
    why = dbpath("kinkit.cfg") + ": " + std::strerror(err);
  } else {
    why = "no kinkit.cfg in " + (dbdir.empty() ? std::string("the current directory") : dbdir) +
          "; make a database with 'kinkit-import FILE.ged DIR' and run 'kinkit DIR'";
    if (!smpdir.empty()) why += ", or try the sample: 'kinkit " + smpdir + "'";
  }
  // The message has no line end: where both streams reach one file or
  // terminal, the hint begins a line of its own.
  struct stat o, e;
  bool same = fstat(1, &o) == 0 && fstat(2, &e) == 0 && o.st_dev == e.st_dev && o.st_ino == e.st_ino;
  std::fflush(stdout);
  std::fprintf(stderr, "%skinkit: %s\n", same ? "\n" : "", why.c_str());
}
}  // namespace

std::string pth = "paf\\";
std::string dbdir;
std::string smpdir;

std::string hostpath(const std::string& name) {
  std::string p = name;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

std::string dbpath(const std::string& name) {
  std::string p = hostpath(name);
  if (dbdir.empty() || (!p.empty() && p[0] == '/')) return p;
  return dbdir + (dbdir.back() == '/' ? "" : "/") + p;
}

rcdftyp* opdffl(const char* fn, int16_t rclg) {
  // Opened before the descriptor is made: stop() leaves nothing allocated.
  const std::string name = pth + fn;
  const int fd = open(dbpath(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::printf("ERROR! Unable to open %s file.\n", fn);
    stop(255);
  }
  auto* df = new rcdftyp;
  df->name = name;
  df->rclg = rclg;
  df->crrc = 0;
  df->fd = fd;
  rdimg(df);
  return df;
}

void opnfls() {
  inrdf = opdffl("indiv2.dat", indvlg);
  fmrdf = opdffl("marr2.dat", famlg);
  nmrdf = opdffl("name2.dat", namelg);
  ntrdf = opdffl("notes2.dat", notelg);
}

void opnimgs(const std::string img[4]) {
  clspaf();
  rcdftyp** dfs[4] = {&inrdf, &fmrdf, &nmrdf, &ntrdf};
  const char* fns[4] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
  const int16_t lgs[4] = {indvlg, famlg, namelg, notelg};
  for (int i = 0; i < 4; ++i) {
    auto* df = new rcdftyp;
    df->name = pth + fns[i];
    df->rclg = lgs[i];
    setimg(df, reinterpret_cast<const uint8_t*>(img[i].data()), img[i].size());
    *dfs[i] = df;
  }
}

void opnpaf() {
  std::FILE* cf = std::fopen(dbpath("kinkit.cfg").c_str(), "r");
  if (!cf) {
    int err = errno;
    std::printf("ERROR! Unable to open configuration file,KINKIT.CFG.");
    cfghint(err);
    stop(255);
  }
  // The first whitespace-delimited word, held whole however long.
  std::string w;
  int c;
  while ((c = std::fgetc(cf)) != EOF && blank(c)) {
  }
  for (; c != EOF && !blank(c); c = std::fgetc(cf)) {
    w += static_cast<char>(c);
  }
  std::fclose(cf);
  if (!w.empty()) pth = w;
  opnfls();
}

void clspaf() {
  for (rcdftyp** df : {&inrdf, &fmrdf, &nmrdf, &ntrdf}) {
    if (*df) {
      if ((*df)->fd >= 0) close((*df)->fd);
      delete *df;
      *df = nullptr;
    }
  }
}

}  // namespace kinkit

#include "database/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/files.h"
#include "platform/platform.h"

namespace kinkit {

namespace {
// What is read of kinkit.cfg: its first word, and room for blanks before it.
constexpr std::size_t cfgmx = 4096;

bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The line on standard error after the message of a missing kinkit.cfg:
// why, and how to come by a database. err is the errno of the open, 0 when
// the file is not a regular file (notreg says what it is).
void cfghint(int err, const std::string& notreg) {
  std::string why;
  struct stat st;
  if (!dbdir.empty() && stat(dbdir.c_str(), &st) != 0) {
    why = dbdir + ": " + std::strerror(errno);
  } else if (!dbdir.empty() && !S_ISDIR(st.st_mode)) {
    why = dbdir + ": " + std::strerror(ENOTDIR);
  } else if (err == 0) {
    why = dbpath("kinkit.cfg") + ": " + notreg;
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
  std::string path = dbpath(name), why;
  const int fd = open_regular(path, why);
  if (fd < 0) {
    std::printf("ERROR! Unable to open %s file.\n", fn);
    if (fd == -2) {  // there, but a FIFO, a device or a folder
      std::fflush(stdout);
      std::fprintf(stderr, "kinkit: %s: %s\n", path.c_str(), why.c_str());
    }
    stop(255);
  }
  auto* df = new rcdftyp;
  df->name = name;
  df->rclg = rclg;
  df->crrc = 0;
  df->fd = fd;
  guard_file(df->fd, path);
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
  std::string cfpath = dbpath("kinkit.cfg"), why, text;
  int cf = open_regular(cfpath, why);
  if (cf >= 0 && !read_upto(cf, cfgmx, text)) {
    why = std::strerror(errno);
    close(cf);
    cf = -1;
  }
  if (cf < 0) {
    int err = cf == -2 ? 0 : errno;
    std::printf("ERROR! Unable to open configuration file,KINKIT.CFG.");
    cfghint(err, why);
    stop(255);
  }
  guard_file(cf, cfpath);
  close(cf);
  // The first whitespace-delimited word.
  std::size_t b = 0;
  while (b < text.size() && blank(static_cast<unsigned char>(text[b]))) ++b;
  std::size_t e = b;
  while (e < text.size() && !blank(static_cast<unsigned char>(text[e]))) ++e;
  if (e > b) pth = text.substr(b, e - b);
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
  unguard_files();
}

}  // namespace kinkit

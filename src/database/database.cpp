#include "database/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "platform/files.h"

namespace kinkit {

namespace {
// What is read of kinkit.cfg: its first word, and room for blanks before it.
constexpr std::size_t cfgmx = 4096;

bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The reason shown after the message of a missing kinkit.cfg: why, and how
// to come by a database. err is the errno of the open, 0 when the file is
// not a regular file (notreg says what it is).
std::string cfghint(int err, const std::string& notreg) {
  struct stat st;
  if (!paf.dbdir.empty() && stat(paf.dbdir.c_str(), &st) != 0) return paf.dbdir + ": " + std::strerror(errno);
  if (!paf.dbdir.empty() && !S_ISDIR(st.st_mode)) return paf.dbdir + ": " + std::strerror(ENOTDIR);
  if (err == 0) return dbpath("kinkit.cfg") + ": " + notreg;
  if (err != ENOENT) return dbpath("kinkit.cfg") + ": " + std::strerror(err);
  std::string why = "no kinkit.cfg in " +
                    (paf.dbdir.empty() ? std::string("the current directory") : paf.dbdir) +
                    "; make a database with 'kinkit-import FILE.ged DIR' and run 'kinkit DIR'";
  if (!paf.smpdir.empty()) why += ", or try the sample: 'kinkit " + paf.smpdir + "'";
  return why;
}
}  // namespace

std::string hostpath(const std::string& name) {
  std::string p = name;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return p;
}

std::string dbpath(const std::string& name) {
  std::string p = hostpath(name);
  if (paf.dbdir.empty() || (!p.empty() && p[0] == '/')) return p;
  return paf.dbdir + (paf.dbdir.back() == '/' ? "" : "/") + p;
}

rcdftyp* opdffl(const char* fn, int16_t rclg) {
  // Opened before the descriptor is made: an error leaves nothing allocated.
  const std::string name = paf.pth + fn;
  std::string path = dbpath(name), why;
  const int fd = open_regular(path, why);
  if (fd < 0) {
    // A reason only when it is there, but a FIFO, a device or a folder.
    throw paf_error(std::string("ERROR! Unable to open ") + fn + " file.\n", 255,
                    fd == -2 ? path + ": " + why : std::string());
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
  paf.inrdf = opdffl("indiv2.dat", indvlg);
  paf.fmrdf = opdffl("marr2.dat", famlg);
  paf.nmrdf = opdffl("name2.dat", namelg);
  paf.ntrdf = opdffl("notes2.dat", notelg);
}

void opnimgs(const std::string img[4]) {
  clspaf();
  rcdftyp** dfs[4] = {&paf.inrdf, &paf.fmrdf, &paf.nmrdf, &paf.ntrdf};
  const char* fns[4] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
  const int16_t lgs[4] = {indvlg, famlg, namelg, notelg};
  for (int i = 0; i < 4; ++i) {
    auto* df = new rcdftyp;
    df->name = paf.pth + fns[i];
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
    throw paf_error("ERROR! Unable to open configuration file,KINKIT.CFG.", 255, cfghint(err, why));
  }
  guard_file(cf, cfpath);
  close(cf);
  // The first whitespace-delimited word.
  std::size_t b = 0;
  while (b < text.size() && blank(static_cast<unsigned char>(text[b]))) ++b;
  std::size_t e = b;
  while (e < text.size() && !blank(static_cast<unsigned char>(text[e]))) ++e;
  if (e > b) paf.pth = text.substr(b, e - b);
  opnfls();
}

void clspaf() {
  for (rcdftyp** df : {&paf.inrdf, &paf.fmrdf, &paf.nmrdf, &paf.ntrdf}) {
    if (*df) {
      if ((*df)->fd >= 0) close((*df)->fd);
      delete *df;
      *df = nullptr;
    }
  }
  unguard_files();
}

}  // namespace kinkit

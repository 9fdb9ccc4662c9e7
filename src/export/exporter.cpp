/*
 * Runs the export as a command: expmain turns the arguments into an expargs, and exprun checks the
 * paths, opens the database, builds the whole GEDCOM text in memory, closes the database and only
 * then writes. The database is reached through the global paf, so its folder and path prefix must
 * be set before opnfls is called. Helpers return an empty string for success or a finished error
 * message, which exprun prints and turns into exit status 1.
 */
#include "export/exporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "database/database.h"
#include "platform/files.h"
#include "platform/sigclean.h"

namespace kinkit {

namespace {

const char* const usage =
    "Usage: kinkit-export [--gedcom VERSION] [DIR] FILE.ged\n"
    "Writes the database of DIR (the folder that holds kinkit.cfg, as for\n"
    "'kinkit DIR'; by default the current one) as one GEDCOM file, UTF-8, that\n"
    "other genealogy programs read. FILE.ged '-' writes to standard output.\n"
    "Broken links are written as far as they agree and named on standard error.\n"
    "\n"
    "  --gedcom VERSION  5.5.1 (the default) or 7.0 (also 5 or 7)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n";

// Ten characters and the closing zero fill each entry exactly, so a longer name needs a wider
// array.
constexpr char flnms[4][11] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};

std::string oserr(const std::string& what, const std::string& path, int e) {
  return "cannot " + what + " " + path + ": " + std::strerror(e);
}

// Covers the space and codes 9 to 13. EOF is not blank, so loops that skip to a blank must test
// for it themselves.
bool blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The folder prefix kinkit.cfg names and the four files readable under it,
// as the program would open them, and ged not one of them; "" or the error.
std::string canopen(const std::string& ged) {
  std::string cfg = dbpath("kinkit.cfg");
  std::FILE* cf = std::fopen(cfg.c_str(), "r");
  if (!cf) return oserr("read", cfg, errno);
  std::string w;
  int c;
  while ((c = std::fgetc(cf)) != EOF && blank(c)) {
  }
  // c already holds the first character that is not blank, so the loop uses it before reading on.
  // The word ends at the next blank, and the rest of the file is ignored.
  for (; c != EOF && !blank(c); c = std::fgetc(cf)) w += char(c);
  std::fclose(cf);
  // Also sets up the later opening of the files, not just this check. An empty or blank
  // configuration falls back to the paf folder.
  paf.pth = w.empty() ? std::string("paf\\") : w;
  struct stat out, st;
  const bool there = ged != "-" && ::stat(ged.c_str(), &out) == 0;
  auto same = [&](const std::string& p) {
    // Comparing device and inode catches the same file under another spelling or through a link,
    // which comparing path strings would miss.
    return there && ::stat(p.c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino;
  };
  bool dbfile = same(cfg);
  for (const char* f : flnms) {
    std::string p = dbpath(paf.pth + f);
    // Actually opening each file tests read permission, which stat would not show.
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return oserr("read", p, errno);
    ::close(fd);
    dbfile = dbfile || same(p);
  }
  if (dbfile) return "cannot write " + ged + ": it is a file of the database";
  return {};
}

// The exporter's state: the test hook (sigclean removes the temporary file
// a signal finds).
struct exporter_state {
  void (*written)() = nullptr;  // called when the file is whole, before it is renamed
};
exporter_state exst;

std::string wrall(int fd, const std::string& bytes, const std::string& path) {
  return write_fd(fd, bytes.data(), bytes.size()) ? std::string() : oserr("write", path, errno);
}

// The file is written beside its place under a temporary name and renamed
// into place when whole, so a failure leaves the old file as it was.
std::string wrged(const std::string& path, const std::string& bytes) {
  struct stat st;
  const bool there = ::stat(path.c_str(), &st) == 0;
  // Refused here, before a temporary file is made that could not be renamed over a directory.
  if (there && S_ISDIR(st.st_mode)) return "cannot write " + path + ": " + std::strerror(EISDIR);
  if (there && !S_ISREG(st.st_mode)) {
    // A pipe or a device is written as it is: renaming over it would put a
    // file in its place and leave its reader waiting.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return oserr("write", path, errno);
    std::string err = wrall(fd, bytes, path);
    if (::close(fd) != 0 && err.empty()) err = oserr("write", path, errno);
    return err;
  }
  std::string tmp = path + ".XXXXXX";
  // mkstemp fills in the X characters in place, so tmp holds the real name from here on. Staying
  // in the target's folder lets rename replace the file in one step.
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return oserr("write", path, errno);
  sigclean_guard({tmp});
  // The mask can only be read by setting it, hence the two calls. mkstemp creates a file private
  // to its owner, and this gives it the usual mode: a mask of 022 yields 0644.
  mode_t um = ::umask(0);
  ::umask(um);
  ::fchmod(fd, 0666 & ~um);
  std::string err = wrall(fd, bytes, path);
  // The data goes to disk before the rename, so that a crash should not leave the new name on an
  // incomplete file.
  if (err.empty() && ::fsync(fd) != 0) err = oserr("write", path, errno);
  // Closed even after an error, but the first error is the one reported.
  if (::close(fd) != 0 && err.empty()) err = oserr("write", path, errno);
  if (err.empty() && exst.written) exst.written();
  if (err.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) err = oserr("write", path, errno);
  if (!err.empty()) ::unlink(tmp.c_str());
  // Comes after the rename or unlink, so the temporary name stays guarded for as long as it may
  // exist.
  sigclean_done();
  return err;
}

}  // namespace

void exprun_hook(void (*fn)()) { exst.written = fn; }

// Returns 0 on success, 1 for its own errors and the reader's status when reading fails. Broken
// links are reported on msg but do not change the status.
int exprun(const expargs& a, std::time_t when, std::FILE* sum, std::FILE* msg) {
  paf.dbdir = a.dir;
  if (std::string err = canopen(a.ged); !err.empty()) {
    std::fprintf(msg, "kinkit-export: %s\n", err.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::path src = std::filesystem::absolute(a.dir.empty() ? "." : a.dir, ec);
  expopts o{a.vers, ec ? a.dir : src.lexically_normal().string(), when};
  // Normalizing "/home/ann/." leaves "/home/ann/", so the last slash is removed. The length test
  // keeps the root folder as "/".
  if (o.src.size() > 1 && o.src.back() == '/') o.src.pop_back();
  expged g;
  // The reader's lines and errors as the program writes them: on standard
  // output, a reason on standard error.
  paf.msg = [](const std::string& l) { std::fwrite(l.data(), 1, l.size(), stdout); };
  try {
    opnfls();
    g = gedexport(o);
  } catch (const paf_error& e) {
    std::fputs(e.what(), stdout);
    std::fflush(stdout);
    if (!e.err.empty()) std::fprintf(stderr, "kinkit: %s\n", e.err.c_str());
    clspaf();
    return e.status;
  }
  clspaf();
  for (const std::string& f : g.faults) std::fprintf(msg, "kinkit-export: %s\n", f.c_str());
  // No summary is printed in this case, because standard output carries the GEDCOM itself.
  if (a.ged == "-") {
    std::string err = wrall(1, g.txt, "standard output");
    if (err.empty() && std::fflush(stdout) != 0) err = oserr("write", "standard output", errno);
    if (!err.empty()) {
      std::fprintf(msg, "kinkit-export: %s\n", err.c_str());
      return 1;
    }
    return 0;
  }
  if (std::string err = wrged(a.ged, g.txt); !err.empty()) {
    std::fprintf(msg, "kinkit-export: %s\n", err.c_str());
    return 1;
  }
  auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::fprintf(sum, "%s: %s, %s, %s\n", a.ged.c_str(),
               count(size_t(g.npers), "person", "persons").c_str(),
               count(size_t(g.nfams), "family", "families").c_str(),
               count(g.faults.size(), "broken link", "broken links").c_str());
  return 0;
}

int expmain(int argc, char** argv) {
  expargs a;
  std::string args[2];
  int nargs = 0;
  bool opts = true;
  auto fail = [](const std::string& what) {
    std::fprintf(stderr, "kinkit-export: %s (see --help)\n", what.c_str());
    return 1;
  };
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    std::string v;
    bool gedopt = false;
    // After "--" a file name may begin with a dash.
    if (opts && s == "--") {
      opts = false;
      continue;
    } else if (opts && (s == "--help" || s == "-h")) {
      std::fputs(usage, stdout);
      return 0;
    } else if (opts && s == "--version") {
      std::puts("kinkit-export " KINKIT_VERSION);
      return 0;
    } else if (opts && s == "--gedcom") {
      if (i + 1 >= argc) return fail("--gedcom needs a version");
      v = argv[++i];
      gedopt = true;
    } else if (opts && s.rfind("--gedcom=", 0) == 0) {
      v = s.substr(9);
      gedopt = true;
    } else if (opts && s.size() > 1 && s[0] == '-') {
      return fail("unknown option " + s);
    } else if (nargs < 2) {
      args[nargs++] = s;
      continue;
    } else {
      return fail("too many arguments");
    }
    if (gedopt) {
      if (v == "5" || v == "5.5.1")
        a.vers = 5;
      else if (v == "7" || v == "7.0")
        a.vers = 7;
      else
        return fail("--gedcom takes 5.5.1 or 7.0");
    }
  }
  if (nargs == 0) return fail("needs a GEDCOM file to write");
  // A single argument is the output file, and the folder then stays empty, meaning the current
  // one.
  if (nargs == 2) a.dir = args[0];
  a.ged = args[nargs - 1];
  return exprun(a, std::time(nullptr), stdout, stderr);
}

}  // namespace kinkit

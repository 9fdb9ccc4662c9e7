/*
 * Turns the arguments into a cmdltyp and answers --find and --relate without the menu. rdargs runs
 * before the database is open: it stores the folder in paf.dbdir and the words in args, and a
 * status of 0 or more tells the caller to exit at once. When a mode is set, the caller opens the
 * database and then calls runcmd, whose name lookups need it open. Results go to out and
 * complaints to err, so a script can read the records alone.
 */
#include "shell/command_line.h"

#include <filesystem>
#include <system_error>

#include "database/database.h"
#include "graph/name_index.h"
#include "platform/platform.h"
#include "reports/relation.h"

#ifndef KINKIT_VERSION
// Has to be a string literal, because --version joins it to its neighbours at compile time.
#define KINKIT_VERSION "0"
#endif

namespace kinkit {

namespace {

const char* const usage =
    "Usage: kinkit [DIR]\n"
    "       kinkit --find WORDS [DIR]\n"
    "       kinkit --relate A B [DIR]\n"
    "Opens the genealogy database in DIR, the folder that holds kinkit.cfg (the\n"
    "current directory without DIR), and shows the task menu. Report files and\n"
    "tst.wdf are written in the current directory. Where a record number is\n"
    "asked, a name may be typed instead (\"rudd\", \"wesley rudd\", \"Rudd, W\").\n"
    "\n"
    "  --find WORDS  list the persons so named: record number, name, years\n"
    "  --relate A B  say how person B is related to person A (record numbers,\n"
    "                or names that each name one person)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Make a database from a GEDCOM file with: kinkit-import FILE.ged DIR\n"
    "The tasks, typing ahead, the environment and the files: man kinkit\n";

// The error_code form does not throw for a path that cannot be examined; such a path counts as no
// folder, so any word of a name can be tested here.
bool isdir(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

// Text of the database as the screen shows it, on one line.
std::string shown(const std::string& s) { return screen_text(s, false); }

// A person named on the command line: a record number, or words naming one
// person. 0, with a line on err, when it names none or several.
int16_t argrin(const std::string& a, std::FILE* err) {
  // A word of digits alone is taken as a record number and never searched as a name.
  if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos) {
    const long lst = nmlast();
    // More than 9 digits become 0, which the range check refuses, so stol cannot overflow even
    // where long has 32 bits.
    const long v = a.size() > 9 ? 0 : std::stol(a);
    if (v >= 1 && v <= lst) return static_cast<int16_t>(v);
    std::fprintf(err, "kinkit: No person has record number %s\n", a.c_str());
    return 0;
  }
  const std::vector<int16_t> h = nmfind(a);
  if (h.size() == 1) return h[0];
  if (h.empty()) {
    std::fprintf(err, "kinkit: No person is named %s\n", a.c_str());
  } else {
    std::fprintf(err, "kinkit: %zu persons are named %s; name one by record number:\n", h.size(),
                 a.c_str());
    for (int16_t r : h)
      std::fprintf(err, "%d\t%s\t%s\n", r, shown(nmdisp(r)).c_str(), nmyears(r).c_str());
  }
  return 0;
}

// Gives "" where the link cannot be read; findsmp then finds no sample and the help leaves out its
// line.
std::string exepath() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace

std::string findsmp(const std::string& exe) {
  if (exe.empty()) return "";
  namespace fs = std::filesystem;
  const fs::path bin = fs::path(exe).parent_path();
  std::error_code ec;
  // The installed layout is tried before the build folder: /usr/bin/kinkit gives
  // /usr/bin/../share/kinkit/sample, returned as /usr/share/kinkit/sample if kinkit.cfg is there.
  for (const fs::path& d : {bin / ".." / "share" / "kinkit" / "sample", bin / "sample"}) {
    if (fs::is_regular_file(d / "kinkit.cfg", ec)) return d.lexically_normal().string();
  }
  return "";
}

int runcmd(const cmdltyp& cmdl, std::FILE* out, std::FILE* err) {
  if (cmdl.mode == 'f') {
    std::string q;
    for (const std::string& w : cmdl.args) q += (q.empty() ? "" : " ") + w;
    const std::vector<int16_t> h = nmfind(q);
    if (h.empty()) {
      std::fprintf(err, "kinkit: No person is named %s\n", q.c_str());
      return 1;
    }
    for (int16_t r : h)
      std::fprintf(out, "%d\t%s\t%s\n", r, shown(nmdisp(r)).c_str(), nmyears(r).c_str());
    return 0;
  }
  const int16_t a = argrin(cmdl.args[0], err);
  // The second person is looked up only once the first is found, so one run complains of one
  // person at most. rdargs has made sure that args holds exactly two.
  const int16_t b = a ? argrin(cmdl.args[1], err) : 0;
  if (!a || !b) return 1;
  for (const std::string& ln : rshplns(a, b)) std::fprintf(out, "%s\n", shown(ln).c_str());
  return 0;
}

cmdltyp rdargs(int argc, char** argv, std::FILE* out, std::FILE* err) {
  cmdltyp c;
  paf.smpdir = findsmp(exepath());
  bool opts = true;
  int ndir = 0;
  auto twodirs = [&](const std::string& a) {
    std::fprintf(err, "kinkit: one database folder only, not %s and %s (see kinkit --help)\n",
                 paf.dbdir.c_str(), a.c_str());
    c.status = 2;
    return c;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (opts && a == "--") {
      opts = false;
    } else if (opts && (a == "--help" || a == "-h")) {
      std::fputs(usage, out);
      if (!paf.smpdir.empty()) std::fprintf(out, "The sample family: kinkit %s\n", paf.smpdir.c_str());
      c.status = 0;
      return c;
    } else if (opts && a == "--version") {
      std::fputs("kinkit " KINKIT_VERSION "\n", out);
      c.status = 0;
      return c;
    } else if (opts && (a == "--find" || a == "--relate")) {
      // The rest are the words or the two persons, and last the folder.
      std::vector<std::string> rest(argv + i + 1, argv + argc);
      const bool fnd = a == "--find";
      // Three words after --relate can only be A, B and DIR. After --find the last word is DIR
      // only if it is an existing folder and not the sole word, so "--find rudd" searches for rudd
      // even beside a folder of that name.
      if ((!fnd && rest.size() == 3) || (fnd && rest.size() > 1 && isdir(rest.back()))) {
        // Tested before dbdir is overwritten, since the message names the folder given earlier as
        // well as this one.
        if (ndir > 0) return twodirs(rest.back());
        paf.dbdir = rest.back();
        rest.pop_back();
      }
      if (fnd ? rest.empty() : rest.size() != 2) {
        std::fprintf(err, fnd ? "kinkit: --find needs the words of a name (see kinkit --help)\n"
                              : "kinkit: --relate needs two persons (see kinkit --help)\n");
        c.status = 2;
        return c;
      }
      c.mode = fnd ? 'f' : 'r';
      c.args = rest;
      // A lone "-" is no option and falls through to be a folder name.
      return c;
    } else if (opts && a.size() > 1 && a[0] == '-') {
      std::fprintf(err, "kinkit: unknown option %s (see kinkit --help)\n", a.c_str());
      c.status = 2;
      return c;
    } else if (++ndir > 1) {
      return twodirs(a);
    } else {
      paf.dbdir = a;
    }
  }
  return c;
}

}  // namespace kinkit

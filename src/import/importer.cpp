#include "import/importer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "import/mapping.h"
#include "import/reader.h"
#include "import/writer.h"

namespace kinkit {

namespace {

const char* const usage =
    "Usage: kinkit-import [--force] [--map FILE] FILE.ged DIR\n"
    "Turns a GEDCOM file into a database KINKIT opens: DIR/paf/ with indiv2.dat,\n"
    "marr2.dat, name2.dat and notes2.dat, and DIR/kinkit.cfg (DIR and the folders\n"
    "above it are made if need be). Then: cd DIR && kinkit\n"
    "The character set is the one the file's header names: UTF-8, UTF-16, ANSEL, or\n"
    "a single-byte set such as IBMPC, ANSI (the Windows code page of 2 VERS or of\n"
    "the header's LANG, else 1252), WINDOWS-1250, MACINTOSH, ISO-8859-2 or ASCII.\n"
    "\n"
    "  --force       replace a database already in DIR\n"
    "  --map FILE    write a table of the GEDCOM identifiers and the record\n"
    "                numbers given (rin for a person, mrin for a family)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

constexpr size_t shown = 10;  // warnings of one kind shown in full

bool rdall(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int e = errno;
      ::close(fd);
      errno = e;
      return false;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

std::string maptable(const impdb& db) {
  std::string t = "# GEDCOM id\trecord\tname\n";
  for (const impid& id : db.ids) {
    if (id.xref.empty())
      t += '-';
    else
      ((t += '@') += id.xref) += '@';
    t += id.fam ? "\tmrin " : "\trin ";
    t += std::to_string(id.rn) + "\t" + id.name + "\n";
  }
  return t;
}

void showwrn(const std::string& file, const gedlog& log, std::FILE* msg) {
  std::map<std::string, size_t> seen;
  for (const gedwrn& w : log.w) {
    if (++seen[w.kind] > shown) continue;
    if (w.lnno > 0)
      std::fprintf(msg, "%s:%d: warning: %s%s%s\n", file.c_str(), w.lnno, w.kind.c_str(),
                   w.text.empty() ? "" : ": ", w.text.c_str());
    else
      std::fprintf(msg, "%s: warning: %s%s%s\n", file.c_str(), w.kind.c_str(),
                   w.text.empty() ? "" : ": ", w.text.c_str());
  }
  for (const auto& [kind, n] : seen)
    if (n > shown)
      std::fprintf(msg, "%s: warning: %zu more: %s\n", file.c_str(), n - shown, kind.c_str());
}

}  // namespace

int impged(const impopts& o, std::FILE* sum, std::FILE* msg) {
  std::string raw;
  if (!rdall(o.ged, raw)) {
    std::fprintf(msg, "kinkit-import: cannot read %s: %s\n", o.ged.c_str(), std::strerror(errno));
    return 1;
  }
  std::error_code ec;
  if (!o.map.empty() && std::filesystem::equivalent(o.map, o.ged, ec)) {
    std::fprintf(msg, "kinkit-import: cannot write %s: it is the GEDCOM file\n", o.map.c_str());
    return 1;
  }
  gedfile f;
  gedlog log;
  gedread(raw, f, log);
  raw = std::string();
  if (f.lns.empty()) {
    std::fprintf(msg, "kinkit-import: %s is not a GEDCOM file: it holds no GEDCOM lines\n",
                 o.ged.c_str());
    return 1;
  }
  impdb db;
  std::string err = gedmap(f, db, log);
  if (err.empty()) {
    impout out{o.dir, o.force, o.map, o.map.empty() ? std::string() : maptable(db)};
    err = pafwrite(db, out);
  }
  if (!err.empty()) {
    std::fprintf(msg, "kinkit-import: %s\n", err.c_str());
    return 1;
  }
  showwrn(o.ged, log, msg);
  auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::fprintf(sum, "%s: %s, %s, %s, %s, %s\n", o.dir.c_str(),
               count(db.indv.size() - 1, "person", "persons").c_str(),
               count(db.fam.size() - 1, "family", "families").c_str(),
               count(db.names.size() - 1, "name record", "name records").c_str(),
               count(db.notes.size() - 1, "notes record", "notes records").c_str(),
               count(log.w.size(), "warning", "warnings").c_str());
  return 0;
}

int impmain(int argc, char** argv) {
  impopts o;
  std::string args[2];
  int nargs = 0;
  bool opts = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (opts && a == "--") {
      opts = false;
    } else if (opts && (a == "--help" || a == "-h")) {
      std::fputs(usage, stdout);
      return 0;
    } else if (opts && a == "--version") {
      std::puts("kinkit-import 1.0");
      return 0;
    } else if (opts && a == "--force") {
      o.force = true;
    } else if (opts && (a == "--map" || a.rfind("--map=", 0) == 0)) {
      if (a == "--map") {
        if (i + 1 >= argc) {
          std::fputs("kinkit-import: --map needs a file name (see --help)\n", stderr);
          return 1;
        }
        o.map = argv[++i];
      } else {
        o.map = a.substr(6);
      }
      if (o.map.empty()) {
        std::fputs("kinkit-import: --map needs a file name (see --help)\n", stderr);
        return 1;
      }
    } else if (opts && a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "kinkit-import: unknown option %s (see --help)\n", a.c_str());
      return 1;
    } else if (nargs < 2) {
      args[nargs++] = a;
    } else {
      std::fprintf(stderr, "kinkit-import: too many arguments (see --help)\n");
      return 1;
    }
  }
  if (nargs < 2) {
    std::fputs("kinkit-import: needs a GEDCOM file and a folder (see --help)\n", stderr);
    return 1;
  }
  o.ged = args[0];
  o.dir = args[1];
  return impged(o, stdout, stderr);
}

}  // namespace kinkit

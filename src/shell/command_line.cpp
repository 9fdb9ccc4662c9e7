#include "shell/command_line.h"

#include <filesystem>
#include <system_error>

#include "database/database.h"

#ifndef KINKIT_VERSION
#define KINKIT_VERSION "0"
#endif

namespace kinkit {

namespace {

const char* const usage =
    "Usage: kinkit [DIR]\n"
    "Opens the genealogy database in DIR, the folder that holds kinkit.cfg (the\n"
    "current directory without DIR), and shows the task menu. Report files and\n"
    "tst.wdf are written in the current directory.\n"
    "\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Make a database from a GEDCOM file with: kinkit-import FILE.ged DIR\n"
    "The tasks, typing ahead, the environment and the files: man kinkit\n";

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
  for (const fs::path& d : {bin / ".." / "share" / "kinkit" / "sample", bin / "sample"}) {
    if (fs::is_regular_file(d / "kinkit.cfg", ec)) return d.lexically_normal().string();
  }
  return "";
}

int rdargs(int argc, char** argv, std::FILE* out, std::FILE* err) {
  smpdir = findsmp(exepath());
  bool opts = true;
  int ndir = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (opts && a == "--") {
      opts = false;
    } else if (opts && (a == "--help" || a == "-h")) {
      std::fputs(usage, out);
      if (!smpdir.empty()) std::fprintf(out, "The sample family: kinkit %s\n", smpdir.c_str());
      return 0;
    } else if (opts && a == "--version") {
      std::fputs("kinkit " KINKIT_VERSION "\n", out);
      return 0;
    } else if (opts && a.size() > 1 && a[0] == '-') {
      std::fprintf(err, "kinkit: unknown option %s (see kinkit --help)\n", a.c_str());
      return 2;
    } else if (++ndir > 1) {
      std::fprintf(err, "kinkit: one database folder only, not %s and %s (see kinkit --help)\n",
                   dbdir.c_str(), a.c_str());
      return 2;
    } else {
      dbdir = a;
    }
  }
  return -1;
}

}  // namespace kinkit

/*
 * Drives the built export program through a shell in a fresh temporary folder and checks its exit
 * status, both output streams and the files it leaves behind. The round trip hands the exported
 * file on to the import program and compares the database that results with the sample. The signal
 * test calls exprun in a forked child instead, because the hook must be set in the process that
 * does the writing.
 */
#include "export/exporter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pafbuild.h"

namespace kinkit {
namespace {

namespace fs = std::filesystem;
using pafbuild::readfile;

struct ran {
  int status = -1;
  std::string out, err;
};

// Runs a program with args (shell words) inside folder `in`.
ran run(const std::string& in, const char* bin, const std::string& args) {
  // The folder and program stand in single quotes, so neither path may hold one; args is left bare
  // for the shell to split.
  std::string cmd = "cd '" + in + "' && '" + bin + "' " + args + " >.out 2>.err";
  int st = std::system(cmd.c_str());
  ran r;
  // A shell that did not exit normally, or could not be started, gives -1, which no test expects.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = readfile(in + "/.out");
  r.err = readfile(in + "/.err");
  // The captures lie in the tested folder itself, so they must go before a test counts its
  // entries.
  fs::remove(in + "/.out");
  fs::remove(in + "/.err");
  return r;
}

ran exprt(const std::string& in, const std::string& args) { return run(in, KINKIT_EXPORT_BIN, args); }

const char* const files[] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
const std::string sample = KINKIT_BINARY_DIR "/sample";

TEST(ExportProgram, TheSampleComesBackByteForByte) {
  pafbuild::tmpdir t;
  ran e = exprt(t.path, "'" + sample + "' family.ged");
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.err, "");
  EXPECT_EQ(e.out, "family.ged: 222 persons, 70 families, 0 broken links\n");
  // Standard output gives the same file; the summary is left out there.
  ran s = exprt(t.path, "--gedcom=5.5.1 '" + sample + "' -");
  EXPECT_EQ(s.status, 0);
  // Two runs may differ in the header's date and time, so the comparison starts at the first "1
  // SUBM".
  EXPECT_EQ(s.out.substr(s.out.find("1 SUBM")), readfile(t.path + "/family.ged").substr(
                                                    readfile(t.path + "/family.ged").find("1 SUBM")));
  for (const char* v : {"5.5.1", "7.0"}) {
    std::string ged = std::string("v") + v + ".ged";
    ASSERT_EQ(exprt(t.path, std::string("--gedcom ") + v + " '" + sample + "' " + ged).status, 0);
    ran i = run(t.path, KINKIT_IMPORT_BIN, ged + " db" + v);
    ASSERT_EQ(i.status, 0) << i.err;
    // The leading blank keeps a count such as "10 warnings" from matching.
    EXPECT_NE(i.out.find(" 0 warnings\n"), std::string::npos) << i.out << i.err;
    for (const char* f : files)
      EXPECT_TRUE(readfile(t.path + "/db" + v + "/paf/" + f) == readfile(sample + "/paf/" + f))
          << v << " " << f;
  }
}

TEST(ExportProgram, HelpVersionAndErrorsLeaveNoFileBehind) {
  pafbuild::tmpdir t;
  ran h = exprt(t.path, "--help");
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.rfind("Usage: kinkit-export [--gedcom VERSION] [DIR] FILE.ged\n", 0), 0u);
  ran v = exprt(t.path, "--version");
  EXPECT_EQ(v.out, "kinkit-export " KINKIT_VERSION "\n");
  // In turn: no file, an unknown version, an option without its value, too many operands, an
  // unknown option.
  for (const char* a : {"", "--gedcom 6 db x.ged", "--gedcom", "a b c", "--frob x.ged"}) {
    ran r = exprt(t.path, a);
    EXPECT_EQ(r.status, 1) << a;
    EXPECT_NE(r.err.find("(see --help)\n"), std::string::npos) << a << ": " << r.err;
  }
  // No database here, a database without its notes file, a folder in the way.
  pafbuild::writefile(t.path + "/old.ged", "old");
  ran n = exprt(t.path, "old.ged");
  EXPECT_EQ(n.status, 1);
  EXPECT_EQ(n.err, "kinkit-export: cannot read kinkit.cfg: No such file or directory\n");
  pafbuild::pafdb db;
  db.person(1).sex = 'M';
  db.write(t.path + "/db");
  fs::remove(t.path + "/db/paf/notes2.dat");
  ran m = exprt(t.path, "db old.ged");
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(m.err, "kinkit-export: cannot read db/paf/notes2.dat: No such file or directory\n");
  // Both failed runs named old.ged as their target, so its old text must survive them.
  EXPECT_EQ(readfile(t.path + "/old.ged"), "old");
  // A file of the database is not written over.
  fs::copy(sample, t.path + "/s", fs::copy_options::recursive);
  // The last path takes a detour through "..", so comparing path texts alone would miss it.
  for (const char* f : {"s/kinkit.cfg", "s/paf/indiv2.dat", "s/paf/../paf/notes2.dat"}) {
    const std::string was = readfile(t.path + "/" + f);
    ran b = exprt(t.path, std::string("s ") + f);
    EXPECT_EQ(b.status, 1) << f;
    EXPECT_EQ(b.err, "kinkit-export: cannot write " + std::string(f) + ": it is a file of the database\n");
    EXPECT_EQ(readfile(t.path + "/" + f), was) << f;
  }
  fs::remove_all(t.path + "/s");
  fs::create_directory(t.path + "/dir.ged");
  ran d = exprt(t.path, "'" + sample + "' dir.ged");
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.err, "kinkit-export: cannot write dir.ged: Is a directory\n");
  ran w = exprt(t.path, "'" + sample + "' nosuch/x.ged");
  EXPECT_EQ(w.status, 1);
  EXPECT_NE(w.err.find("cannot write nosuch/x.ged: No such file"), std::string::npos) << w.err;
  // The three are old.ged, db and dir.ged; a temporary file left by a failed run would make four.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.path), fs::directory_iterator()), 3);
}

TEST(ExportProgram, ASignalWhileWritingLeavesNoTemporaryFile) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    pafbuild::tmpdir t;
    // Static, because a lambda used as a plain function pointer cannot capture.
    static int raised;
    raised = sig;
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The signal strikes once the file is whole but not yet renamed. The exit below is reached
      // only if the child survives it, and then the check for death by that signal fails.
      exprun_hook([] { ::raise(raised); });
      std::FILE* null = std::fopen("/dev/null", "w");
      exprun(expargs{sample, t.path + "/x.ged", 5}, 0, null, null);
      ::_exit(0);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(st) && WTERMSIG(st) == sig) << sig;
    EXPECT_TRUE(fs::is_empty(t.path)) << sig;
  }
}

TEST(ExportProgram, APipeIsWrittenNotReplaced) {
  pafbuild::tmpdir t;
  pafbuild::pafdb db;
  db.addindv("Rudd", "Ann", 'F');
  db.write(t.path + "/db");
  const std::string fifo = t.path + "/out.ged";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Both ends held here, so the export's open does not wait for a reader.
  int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ran e = exprt(t.path, "db out.ged");
  // Nothing is read until the export has ended, so its text must fit in the pipe's own buffer; one
  // person's does.
  std::string got(1 << 16, '\0');
  ssize_t n = ::read(fd, got.data(), got.size());
  ::close(fd);
  // An empty pipe makes the non-blocking read return -1, which becomes an empty string here.
  got.resize(n > 0 ? size_t(n) : 0);
  EXPECT_EQ(e.status, 0) << e.err;
  // Renaming a finished file into place would have left a regular file under this name.
  EXPECT_TRUE(fs::is_fifo(fifo));
  // The same text as on standard output, past the header's date and time.
  const std::string out = exprt(t.path, "db -").out;
  ASSERT_NE(got.find("1 SUBM"), std::string::npos) << got;
  EXPECT_EQ(got.substr(got.find("1 SUBM")), out.substr(out.find("1 SUBM")));
}

}  // namespace
}  // namespace kinkit

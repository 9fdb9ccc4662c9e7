// The program started in a folder as a new user would: kinkit.cfg names the
// database, and a missing file ends the start-up with status 255; the command
// line names another folder, or asks for help or the version.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pafbuild.h"
#include "session.h"

namespace {

using kinkit::run_kinkit_args;
using kinkit::session_result;

struct outcome {
  int status;
  std::string out;
};

outcome runkinkit(const std::string& dir, const std::string& input) {
  pafbuild::writefile(dir + "/in.txt", input);
  const std::string cmd = "cd '" + dir + "' && KINKIT_NOPAUSE=1 '" KINKIT_BIN "' < in.txt > out.txt 2>&1";
  const int st = std::system(cmd.c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, pafbuild::readfile(dir + "/out.txt")};
}

void writedb(const std::string& dir, const std::string& surname = "smith") {
  pafbuild::pafdb db;
  db.addindv(surname, "john", 'M');
  db.write(dir);
}

// A dump of record 1 with no generations: the line naming the person.
const char* const dump1 = "11 1 0 0\n0\n";

TEST(Start, ShowsTheMenuWithTheDatabaseInPlace) {
  pafbuild::tmpdir dir;
  writedb(dir.path);
  const outcome o = runkinkit(dir.path, "0\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("0.Exit"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("ERROR"), std::string::npos) << o.out;
}

// Output that cannot be written (a full disk) ends the run with status 1
// and a line on standard error, not with the 0 of a run that went well.
TEST(Start, StandardOutputThatCannotBeWrittenEndsWithStatus1) {
  pafbuild::tmpdir dir;
  writedb(dir.path);
  for (const char* run : {"printf '11 1 0 0\\n0\\n' | KINKIT_NOPAUSE=1 '" KINKIT_BIN "'",
                          "'" KINKIT_BIN "' --find smith"}) {
    const std::string out = kinkit::command_output("cd '" + dir.path + "' && " + run +
                                                   " 2>&1 >/dev/full; echo \"status $?\"");
    EXPECT_EQ(out, "kinkit: cannot write standard output: No space left on device\nstatus 1\n") << run;
  }
}

TEST(Start, MissingFileEndsWithStatus255) {
  const struct { const char* file; const char* message; } cases[] = {
      {"paf/marr2.dat", "ERROR! Unable to open marr2.dat file.\n"},
      {"kinkit.cfg", "ERROR! Unable to open configuration file,KINKIT.CFG."},
  };
  for (const auto& c : cases) {
    pafbuild::tmpdir dir;
    writedb(dir.path);
    std::filesystem::remove(dir.path + "/" + c.file);
    const session_result r = run_kinkit_args(dir.path, {});
    EXPECT_EQ(r.status, 255) << c.file;
    EXPECT_EQ(r.out, c.message);
  }
}

// ICU is not the program's: its rules come with the text module, loaded
// when a text beyond ASCII needs them. Without the module such a text is
// taken one column a character, one line on standard error says so, and
// the run goes on.
TEST(Start, UnicodeRulesComeWithTheTextModuleOnly) {
  const std::string needed = kinkit::command_output("readelf -d '" KINKIT_BIN "'");
  ASSERT_NE(needed.find("(NEEDED)"), std::string::npos);
  EXPECT_EQ(needed.find("libicu"), std::string::npos) << needed;

  pafbuild::tmpdir dir, bin;
  writedb(dir.path, "h\xc3\xa9" "bert");
  std::filesystem::copy_file(KINKIT_BIN, bin.path + "/kinkit");
  const std::string out = kinkit::command_output(
      "cd '" + dir.path + "' && printf '" + dump1 + "' | KINKIT_NOPAUSE=1 '" + bin.path +
      "/kinkit' 2>&1 >/dev/null; echo \"status $?\"");
  EXPECT_EQ(out, "kinkit: The text module " + bin.path + "/" KINKIT_MODULE_DIR
                 "/kinkit-text.so is missing: characters beyond ASCII are taken one column each\n"
                 "status 0\n");
}

TEST(CommandLine, HelpAndVersionPrintAndExit) {
  pafbuild::tmpdir cwd;  // no database: neither opens one
  session_result h = run_kinkit_args(cwd.path, {"--help"});
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out.rfind("Usage: kinkit [DIR]\n", 0), 0u) << h.out;
  EXPECT_NE(h.out.find("kinkit-import FILE.ged DIR"), std::string::npos);
  EXPECT_EQ(h.err, "");
  session_result v = run_kinkit_args(cwd.path, {"--version", "whatever"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "kinkit " KINKIT_VERSION "\n");
  EXPECT_EQ(run_kinkit_args(cwd.path, {"-h"}).out, h.out);
}

TEST(CommandLine, BadArgumentsAreOneLineAndStatus2) {
  pafbuild::tmpdir cwd;
  writedb(cwd.path);
  const struct { std::vector<std::string> args; const char* says; } cases[] = {
      {{"-x"}, "unknown option -x"},
      {{"--frobnicate", "."}, "unknown option --frobnicate"},
      {{".", "-v"}, "unknown option -v"},
      {{".", "other"}, "one database folder only"},
      {{"--", "a", "b"}, "one database folder only"},
      {{".", "--relate", "1", "1", "other"}, "one database folder only"},
      {{".", "--find", "here", "."}, "one database folder only"},
  };
  for (const auto& c : cases) {
    session_result r = run_kinkit_args(cwd.path, c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_EQ(r.out, "") << c.says;  // nothing started, no menu
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
}

// DIR names the database: its kinkit.cfg, and the prefix read from it,
// whatever the current directory holds.
TEST(CommandLine, DirNamesTheDatabase) {
  pafbuild::tmpdir cwd, db;
  writedb(cwd.path, "here");
  writedb(db.path, "there");
  std::filesystem::create_directories(db.path + "/-odd");
  writedb(db.path + "/-odd", "odd");
  pafbuild::tmpdir nested;
  pafbuild::pafdb deep;
  deep.addindv("deep", "john", 'M');
  deep.write(nested.path, "sub\\db\\");
  pafbuild::tmpdir absolute;
  writedb(absolute.path, "absolute");
  pafbuild::writefile(absolute.path + "/kinkit.cfg", db.path + "/paf/\n");  // names db's files
  const struct { std::vector<std::string> args; const char* surname; } cases[] = {
      {{}, "HERE"},
      {{"."}, "HERE"},
      {{db.path}, "THERE"},
      {{db.path + "/"}, "THERE"},
      {{std::filesystem::relative(db.path, cwd.path).string()}, "THERE"},
      {{"--", db.path + "/-odd"}, "ODD"},
      {{nested.path}, "DEEP"},
      {{absolute.path}, "THERE"},
  };
  for (const auto& c : cases) {
    const std::string where = c.args.empty() ? "(none)" : c.args.back();
    session_result r = run_kinkit_args(cwd.path, c.args, dump1);
    EXPECT_EQ(r.status, 0) << where << r.out;
    EXPECT_NE(r.out.find(std::string(c.surname) + ",john"), std::string::npos) << where << r.out;
    EXPECT_EQ(r.err, "") << where;
  }
  // Nothing is written into the database folder.
  for (const auto& e : std::filesystem::directory_iterator(db.path))
    EXPECT_TRUE(e.path().filename() == "paf" || e.path().filename() == "kinkit.cfg" ||
                e.path().filename() == "-odd")
        << e.path();
}

// The names of an old PC database (code page 437 bytes) come out of --find
// and --relate as the screen shows them, in UTF-8, not as raw bytes, and a
// control character in a name as a blank.
TEST(CommandLine, FindAndRelateShowNamesAsTheScreenDoes) {
  pafbuild::tmpdir dir;
  pafbuild::pafdb db;
  const int16_t fa = db.addindv("m\x81ller", "J\x81rgen", 'M');
  const int16_t so = db.addindv("m\x81ller", "Jos\x82", 'M');
  db.addchild(db.addfam(fa, 0), so);
  db.addindv("evil", "x\x1b]0;t\x07y\xc2\x9bz", 'M');
  db.write(dir.path);
  const struct { std::vector<std::string> args; const char* out; const char* err; } cases[] = {
      {{"--find", "jose"}, "2\tM\u00fcLLER,Jos\u00e9\t\n", ""},
      {{"--find", "evil"}, "3\tEVIL,x ]0;t y z\t\n", ""},
      {{"--relate", "1", "2"},
       "M\u00fcLLER,Jos\u00e9 (2) is the son of M\u00fcLLER,J\u00fcrgen (1)\n", ""},
      {{"--relate", "muller", "1"}, "",
       "kinkit: 2 persons are named muller; name one by record number:\n"
       "2\tM\u00fcLLER,Jos\u00e9\t\n1\tM\u00fcLLER,J\u00fcrgen\t\n"},
  };
  for (const auto& c : cases) {
    session_result r = run_kinkit_args(dir.path, c.args, "");
    EXPECT_EQ(r.out, c.out) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
  }
}

TEST(CommandLine, NoDatabaseSaysHowToMakeOne) {
  pafbuild::tmpdir cwd, empty;
  const std::string nowhere = empty.path + "/nowhere";
  pafbuild::writefile(empty.path + "/plain", "");
  const struct { std::vector<std::string> args; std::string says; } cases[] = {
      {{}, "no kinkit.cfg in the current directory"},
      {{empty.path}, "no kinkit.cfg in " + empty.path},
      {{nowhere}, nowhere + ": No such file or directory"},
      {{empty.path + "/plain"}, empty.path + "/plain: Not a directory"},
  };
  for (const auto& c : cases) {
    session_result r = run_kinkit_args(cwd.path, c.args);
    EXPECT_EQ(r.status, 255) << c.says;
    EXPECT_EQ(r.out, "ERROR! Unable to open configuration file,KINKIT.CFG.") << c.says;
    EXPECT_EQ(r.err.rfind("kinkit: " + c.says, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_NE(run_kinkit_args(cwd.path, {}).err.find("kinkit-import FILE.ged DIR"), std::string::npos);
  // With both streams on one file the line stands under the message.
  const outcome o = runkinkit(cwd.path, "0\n");
  EXPECT_EQ(o.out.rfind("ERROR! Unable to open configuration file,KINKIT.CFG.\nkinkit: no kinkit.cfg", 0),
            0u)
      << o.out;
}

}  // namespace

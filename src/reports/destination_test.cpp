#include "reports/destination.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/database.h"
#include "dialogue/prompts.h"
#include "pafbuild.h"
#include "platform/platform.h"
#include "reports/paging.h"
#include "session.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {
namespace {

const std::string fmt1 = "\x12\x1b" "A\x0c\x1b" "2";
const std::string fmt2 = "\x0f\x1b" "2";
const std::string fmt3 = "\x0f\x1b" "0";

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool shown(const std::string& text) {
  for (int r = 1; r <= 25; ++r)
    if (screen_row(r).find(text) != std::string::npos) return true;
  return false;
}

// The line shown above the menu, at column 5 of row 8.
std::string note() {
  std::string r = screen_row(8).substr(4);
  return r.substr(0, r.find_last_not_of(' ') + 1);
}

// Runs in a fresh folder; the output state is put back at the end.
struct scene {
  pafbuild::tmpdir d;
  scoped_cwd cwd{d.path};
  ~scene() { reset_output(); }
};

TEST(Getprsp, PrinterAndFormatInOneLine) {
  scene s;
  scoped_env prn("KINKIT_PRN", "prn.out");
  start_dialogue("2 3\n");
  getprsp(output);
  EXPECT_EQ(output.flty, 2);
  EXPECT_EQ(output.fmty, 3);
  EXPECT_EQ(output.lnmx, 80);
  EXPECT_EQ(std::string(output.ctlstg), fmt3);
  EXPECT_NE(output.otfp, stdout);
  EXPECT_TRUE(shown("CHOOSE OUTPUT DESTINATION"));
  EXPECT_FALSE(shown("CHOOSE PRINT FORMAT"));
}

TEST(Getprsp, MenusStandAtTheirPlaces) {
  scene s;
  start_dialogue("3\nout.lst\n\n");
  getprsp(output);
  // The format menu is the last one drawn.
  const char* lines[5] = {"CHOOSE PRINT FORMAT", "  1.Normal font, 6 lines per inch",
                          "  2.Condensed font, 8 lines per inch",
                          "  3.Condensed font, 10 lines per inch",
                          " cr(default) no change. Retain current format"};
  for (int j = 0; j < 5; ++j) EXPECT_EQ(screen_row(10 + j).substr(19, std::strlen(lines[j])), lines[j]);
  EXPECT_EQ(screen_row(17).substr(19, 18), "ENTER SELECTION:  ");
  EXPECT_EQ(std::string(fls[0]), "CHOOSE OUTPUT DESTINATION");
  EXPECT_EQ(std::string(fls[1]), "  1.implies screen");
  EXPECT_EQ(std::string(fls[2]), "  2.implies printer");
  EXPECT_EQ(std::string(fls[3]), "  3.implies disk file");
  EXPECT_EQ(std::string(fnm[0]), "ENTER FILE NAME ");

  start_dialogue("3\n");
  getprsp(output);  // the name prompt stands alone; the end of input gives the screen
  EXPECT_EQ(output.flty, 1);
}

TEST(Getprsp, NameWithoutDotLeavesTheExtensionWordPending) {
  scene s;
  start_dialogue("3 out txt\n");
  getprsp(output);
  EXPECT_EQ(output.flty, 3);
  EXPECT_EQ(output.fmty, 0);
  EXPECT_EQ(output.lnmx, 24);  // the format kept
  EXPECT_EQ(std::string(output.ctlstg), fmt3);
  EXPECT_TRUE(std::filesystem::exists("out"));
  EXPECT_FALSE(std::filesystem::exists("out.txt"));
  char w[linesz];
  EXPECT_TRUE(tkt(tkbv, w));
  EXPECT_STREQ(w, "txt");
}

TEST(Getprsp, TypedAheadAtTheTaskMenu) {
  scene s;
  start_dialogue("9 3 report.lst 1\n");
  EXPECT_EQ(getpms(), 9);
  getprsp(output);
  EXPECT_EQ(output.flty, 3);
  EXPECT_EQ(output.lnmx, 60);
  EXPECT_EQ(std::string(output.ctlstg), fmt1);
  EXPECT_TRUE(std::filesystem::exists("report.lst"));
  EXPECT_EQ(screen_row(10).substr(19, 31), "1.Prepare Descendant Worksheets");  // no other question shown
  // A text stream: every line end is CR LF, and a new destination closes the file.
  std::fprintf(output.otfp, "one\ntwo\n\n");
  start_dialogue("1\n");
  getprsp(output);
  EXPECT_EQ(output.otfp, stdout);
  EXPECT_EQ(slurp("report.lst"), "one\r\ntwo\r\n\r\n");
}

TEST(Getprsp, NameWithACapitalOrADigitIsNotAName) {
  scene s;
  start_dialogue("3 Report.lst\n");
  getprsp(output);
  EXPECT_EQ(output.flty, 1);  // Report pending at the destination menu: its default
  EXPECT_EQ(output.otfp, stdout);
  EXPECT_TRUE(std::filesystem::is_empty(s.d.path));
  char w[linesz];
  EXPECT_TRUE(tkt(tkfv, w));
  EXPECT_STREQ(w, "Report");

  start_dialogue("3 2x\n\n");
  scoped_env prn("KINKIT_PRN", "prn.out");
  getprsp(output);
  EXPECT_EQ(output.flty, 2);  // its digits answer the destination menu
}

TEST(Getprsp, EnterAtTheFormatMenuKeepsTheFormat) {
  scene s;
  scoped_env prn("KINKIT_PRN", "prn.out");
  start_dialogue("2 1\n1\n2\n\n");
  getprsp(output);
  EXPECT_EQ(output.lnmx, 60);
  EXPECT_EQ(std::string(output.ctlstg), fmt1);
  getprsp(output);  // the screen: its page length, the control string kept
  EXPECT_EQ(output.flty, 1);
  EXPECT_EQ(output.lnmx, 24);
  EXPECT_EQ(std::string(output.ctlstg), fmt1);
  getprsp(output);  // the printer, Enter at the format menu
  EXPECT_EQ(output.flty, 2);
  EXPECT_EQ(output.fmty, 0);
  EXPECT_EQ(output.lnmx, 24);
  EXPECT_EQ(std::string(output.ctlstg), fmt1);
  start_dialogue("2 2\n");
  getprsp(output);
  EXPECT_EQ(output.lnmx, 60);
  EXPECT_EQ(std::string(output.ctlstg), fmt2);
  start_dialogue("2 7 3\n");  // another number asks again
  getprsp(output);
  EXPECT_EQ(output.lnmx, 80);
  EXPECT_EQ(std::string(output.ctlstg), fmt3);
}

// A refused answer: one line saying why above the destination menu, which
// is asked again (what was typed after the refused answer is dropped).
TEST(Getprsp, RefusedFileNames) {
  scene s;
  std::ofstream("kinkit.cfg") << "paf\\\n";
  struct {
    std::string name;
    std::string why;
  } cases[] = {
      {"abcdefghijabcdefghijabcdefghijabcdefghij",
       "File name too long: at most 39 characters in all, an extension at most 3"},
      {"abcdefghijabcdefghijabcdefghijabcde.lsts",
       "File name too long: at most 39 characters in all, an extension at most 3"},
      {"out.text", "File name too long: at most 39 characters in all, an extension at most 3"},
      {"kinkit.cfg", "kinkit.cfg belongs to the database; choose another name"},
  };
  for (const auto& c : cases) {
    start_dialogue("3 " + c.name + " 1\n1\n");
    getprsp(output);
    EXPECT_EQ(output.flty, 1) << c.name;
    EXPECT_EQ(note(), c.why) << c.name;
    EXPECT_EQ(screen_row(10).substr(19, 25), "CHOOSE OUTPUT DESTINATION");
  }
  EXPECT_EQ(slurp("kinkit.cfg"), "paf\\\n");
  EXPECT_FALSE(std::filesystem::exists("out.text"));
  EXPECT_FALSE(std::filesystem::exists("out"));

  start_dialogue("3 abcdefghijabcdefghijabcdefghijabcd.lst 1\n");  // 39: fits
  getprsp(output);
  EXPECT_EQ(output.flty, 3);
  EXPECT_TRUE(std::filesystem::exists("abcdefghijabcdefghijabcdefghijabcd.lst"));
}

TEST(Getprsp, FileInAFolderThatCannotBeWritten) {
  scene s;
  if (geteuid() == 0) {  // the superuser writes any folder's files; /sys is still closed
    if (chdir("/sys") != 0) GTEST_SKIP() << "no /sys";
    const int fd = open("out.lst", O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {  // a plain folder (no sysfs mounted there)
      close(fd);
      unlink("out.lst");
      GTEST_SKIP() << "/sys can be written";
    }
  } else {
    chmod(s.d.path.c_str(), 0555);
  }
  start_dialogue("3 out.lst 1\n1\n");
  getprsp(output);
  chmod(s.d.path.c_str(), 0755);
  EXPECT_EQ(output.flty, 1);
  EXPECT_EQ(output.otfp, stdout);
  EXPECT_EQ(note(), "Cannot open out.lst: Permission denied");
  EXPECT_EQ(screen_row(10).substr(19, 25), "CHOOSE OUTPUT DESTINATION");
}

// A report that could not be written whole is reported with the next question.
TEST(Getprsp, FailedWriteIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  scoped_cwd cwd("/dev");
  start_dialogue("3 full 1\n");
  getprsp(output);
  ASSERT_EQ(output.flty, 3);
  std::fputs("line\n", output.otfp);
  EXPECT_EQ(tmdsp(), 1);
  EXPECT_EQ(dspsel(0, fls), 0);  // draws the note, then finds no more input
  EXPECT_EQ(note(), "Could not write the report to full: No space left on device");
  reset_output();
}

TEST(Getprsp, PrinterThatCannotBeOpened) {
  scene s;
  {
    scoped_env prn("KINKIT_PRN", "nofolder/prn.out");
    start_dialogue("2 1\n1\n");
    getprsp(output);
    EXPECT_EQ(output.flty, 1);
    EXPECT_EQ(note(), "Cannot open the printer file nofolder/prn.out: No such file or directory");
  }
  scoped_env prn("KINKIT_PRN", "nofolder/prn.pdf");
  start_dialogue("2 1\n1\n");
  getprsp(output);
  EXPECT_EQ(output.flty, 1);
  EXPECT_EQ(note(), "Cannot open the printer file nofolder/prn.pdf: No such file or directory");
}

// A name refused at the file-name prompt: one line says why and what a name
// may be; a refused first word stays pending for the destination menu.
TEST(Getprsp, SaysWhyANameIsRefused) {
  const std::string rule = "a name is a-z or _, then a-z A-Z 0-9 _, and .ext up to 3";
  struct {
    std::string line, why;
    int16_t flty;
    std::string made;
  } cases[] = {
      {"3 Rel.lst\n", "Capital first: " + rule, 1, ""},
      {"3 2020.lst\n", "Digit first: " + rule, 1, ""},
      {"3 ../x.lst\n", "No folder names: " + rule, 1, ""},
      {"3 a/b.lst 2\n1\n", "No folder names: " + rule, 1, ""},
      {"3 out.l-t 1\n1\n", "Bad character: " + rule, 1, ""},
      {"3 family tree.pdf\n", "A blank ends a file name: the report goes to family", 3, "family"},
  };
  for (const auto& c : cases) {
    scene s;
    start_dialogue(c.line);
    getprsp(output);
    EXPECT_EQ(note(), c.why) << c.line;
    EXPECT_EQ(output.flty, c.flty) << c.line;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator("."))
      files.push_back(e.path().filename().string());
    EXPECT_EQ(files, c.made.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.made})
        << c.line;
  }
}

// The word-find trace is never a report file: task 5 writes both at once.
TEST(Getprsp, TheWordFindTraceIsNoReportFile) {
  scene s;
  start_dialogue("3 tst.wdf 1\n1\n");
  getprsp(output);
  EXPECT_EQ(output.flty, 1);
  EXPECT_EQ(note(), "tst.wdf is the word find trace; choose another name");
  EXPECT_FALSE(std::filesystem::exists("tst.wdf"));
}

// On a terminal the reason stays on the screen: the task menu drawn after
// the dialogue shows it again instead of clearing it.
TEST(Getprsp, TheReasonOutlivesTheNextMenu) {
  scene s;
  start_dialogue("3 Rel\n0\n");
  getprsp(output);
  EXPECT_EQ(output.flty, 1);
  EXPECT_EQ(getpms(), -99);   // "Rel" pending: not a task, and dropped as the task loop does
  tokens.itk = static_cast<int16_t>(tokens.ntk + 1);
  EXPECT_EQ(getpms(), 0);
  EXPECT_EQ(note(), "Capital first: a name is a-z or _, then a-z A-Z 0-9 _, and .ext up to 3");
  EXPECT_NE(screen_row(10).find("1.Prepare Descendant Worksheets"), std::string::npos);
}

// A report file never replaces kinkit.cfg (any, by name) or a database file
// (by path or identity), and never follows a symbolic link.
TEST(Getprsp, NeverWritesTheDatabaseOrThroughALink) {
  scene s;
  pafbuild::pafdb().write(s.d.path + "/db");
  pafbuild::openpaf(s.d.path + "/db");
  std::string names = s.d.path + "/db/paf/name2.dat";
  pafbuild::writefile("kinkit.cfg", "paf\\\n");  // a folder's own, not the open database's
  pafbuild::writefile("other.txt", "mine");
  ASSERT_EQ(symlink(names.c_str(), "nm.lst"), 0);
  ASSERT_EQ(link(names.c_str(), "hard.lst"), 0);
  ASSERT_EQ(symlink("other.txt", "lnk.lst"), 0);
  const std::string before = slurp(names);
  struct {
    std::string name, why;
  } cases[] = {
      {"kinkit.cfg", "kinkit.cfg belongs to the database; choose another name"},
      {"nm.lst", "nm.lst belongs to the database; choose another name"},
      {"hard.lst", "hard.lst belongs to the database; choose another name"},
      {"lnk.lst", "Cannot open lnk.lst: it is a symbolic link, which is not followed"},
  };
  for (const auto& c : cases) {
    start_dialogue("3 " + c.name + " 1\n1\n");
    getprsp(output);
    EXPECT_EQ(output.flty, 1) << c.name;
    EXPECT_EQ(note(), c.why) << c.name;
  }
  EXPECT_EQ(slurp("kinkit.cfg"), "paf\\\n");
  EXPECT_EQ(slurp("other.txt"), "mine");
  EXPECT_EQ(slurp(names), before);
  clspaf();
}

// The end of a report names where it went.
TEST(Getprsp, SaysWhereTheReportWent) {
  scene s;
  struct {
    std::string line, prn, said;
  } cases[] = {
      {"3 rel.lst 1\n", "", "Report written to rel.lst"},
      {"3 rel.pdf 1\n", "", "Report written to rel.pdf"},
      {"2 1\n", "prn.out", "Report written to prn.out"},
  };
  for (const auto& c : cases) {
    scoped_env prn("KINKIT_PRN", c.prn.empty() ? nullptr : c.prn.c_str());
    start_dialogue(c.line);
    getprsp(output);
    std::fputs("line\n", output.otfp);
    EXPECT_EQ(tmdsp(), 1);
    EXPECT_EQ(dspsel(0, fls), 0);  // draws the note, then finds no more input
    EXPECT_EQ(note(), c.said) << c.line;
    reset_output();
  }
}

}  // namespace
}  // namespace kinkit

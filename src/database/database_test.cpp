#include "database/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "database/names_dates.h"
#include "pafbuild.h"
#include "shell/kinkit.h"
#include "platform/platform.h"

namespace kinkit {
namespace {

using pafbuild::pafdb;
using pafbuild::tmpdir;

// Runs opnpaf in a child in dir, its standard output shown to the matcher.
void opnpafin(const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(1);
  dup2(2, 1);
  try {
    opnpaf();
  } catch (const paf_error& e) {
    paferr(e);   // as the program ends for it
  }
  std::fflush(stdout);
  _exit(0);
}

TEST(Opnpaf, PrefixJoinedToTheFileNames) {
  const struct { std::string cfg, prefix, name; } cases[] = {
      {"C:\\GEN\\\n", "C:\\GEN\\", "C:\\GEN\\indiv2.dat"},
      {"GEN", "GEN", "GENindiv2.dat"},
      {" \t db\\ other words\r\n", "db\\", "db\\indiv2.dat"},
      {"a/b/\r\n", "a/b/", "a/b/indiv2.dat"},
      {"", "paf\\", "paf\\indiv2.dat"},
      {"\n \n", "paf\\", "paf\\indiv2.dat"},
  };
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  int16_t mark = 1;
  for (const auto& c : cases) {
    tmpdir dir;
    pafdb db;
    db.person(1).sname = ++mark;
    db.write(dir.path, c.prefix);
    pafbuild::writefile(dir.path + "/kinkit.cfg", c.cfg);
    paf.pth = "paf\\";
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    opnpaf();
    ASSERT_EQ(chdir(cwd), 0);
    EXPECT_EQ(paf.inrdf->name, c.name);
    EXPECT_EQ(paf.ntrdf->name, c.name.substr(0, c.name.size() - 10) + "notes2.dat");
    EXPECT_EQ(paf.inrdf->rclg, 92);
    EXPECT_EQ(paf.fmrdf->rclg, 28);
    EXPECT_EQ(paf.nmrdf->rclg, 21);
    EXPECT_EQ(paf.ntrdf->rclg, 256);
    EXPECT_EQ(paf.inrdf->crrc, 0);
    read_indv(1);
    EXPECT_EQ(paf.inrc.sname, mark) << c.name;
    clspaf();
  }
}

TEST(Opnpaf, MissingFileStopsBeforeTheLaterOnes) {
  tmpdir dir;
  pafdb().write(dir.path);
  // Only the first file is left: the message names marr2.dat and nothing else.
  for (const char* fn : {"marr2.dat", "name2.dat", "notes2.dat"}) std::remove((dir.path + "/paf/" + fn).c_str());
  EXPECT_EXIT(opnpafin(dir.path), testing::ExitedWithCode(255), "^ERROR! Unable to open marr2.dat file.\n$");
  std::remove((dir.path + "/paf/indiv2.dat").c_str());
  EXPECT_EXIT(opnpafin(dir.path), testing::ExitedWithCode(255), "^ERROR! Unable to open indiv2.dat file.\n$");
}

// A file that cannot be opened throws its message and status and leaves no
// descriptor allocated (LeakSanitizer tells).
TEST(Opnpaf, MissingFileLeavesNothingAllocated) {
  tmpdir dir;
  const std::string old = paf.pth;
  paf.pth = dir.path + "/";
  try {
    opdffl("indiv2.dat", indvlg);
    ADD_FAILURE() << "opened";
  } catch (const paf_error& e) {
    EXPECT_STREQ(e.what(), "ERROR! Unable to open indiv2.dat file.\n");
    EXPECT_EQ(e.status, 255);
    EXPECT_EQ(e.err, "");
  }
  paf.pth = old;
}

TEST(Opnpaf, MissingConfigurationFile) {
  tmpdir dir;
  // Standard error is the same file here: the hint stands on a line of its own.
  EXPECT_EXIT(opnpafin(dir.path), testing::ExitedWithCode(255),
              "^ERROR! Unable to open configuration file,KINKIT.CFG.\nkinkit: no kinkit.cfg in the "
              "current directory; make a database with 'kinkit-import FILE.ged DIR'");
}

// A database held in memory reads as the same files on disk, and opening it
// again serves the new bytes.
TEST(Opnimgs, ImagesReadAsTheFiles) {
  pafdb db;
  int16_t f = db.addindv("Ames", "Ruth", 'F');
  int16_t m = db.addindv("Bell", "Otto", 'M');
  db.addchild(db.addfam(m, f), db.addindv("Bell", "Ida", 'F'));
  tmpdir dir;
  db.write(dir.path);
  std::string img[4];
  const char* fns[4] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
  for (int i = 0; i < 4; ++i) img[i] = pafbuild::readfile(dir.path + "/paf/" + fns[i]);

  opnimgs(img);
  EXPECT_EQ(paf.inrdf->name, paf.pth + "indiv2.dat");
  EXPECT_EQ(std::string(getprnm(m)), "BELL,Otto  ");
  read_marr(1);
  EXPECT_EQ(paf.fmrc.hu, m);
  EXPECT_EQ(paf.fmrc.ch, 3);
  EXPECT_EQ(std::string(getprnm(3)), "BELL,Ida  ");

  img[2].replace(size_t{4} * namelg + 2, 4, "Otis");
  opnimgs(img);
  EXPECT_EQ(std::string(getprnm(m)), "BELL,Otis  ");
  clspaf();
}

// A FIFO, a folder or a device in place of a file: refused at once, never
// waited on or read without end.
TEST(Opnpaf, OnlyRegularFilesAreOpened) {
  const struct { std::string file, kind, out, err; } cases[] = {
      {"paf/indiv2.dat", "fifo", "ERROR! Unable to open indiv2.dat file.\n", "paf/indiv2.dat: not a regular file"},
      {"paf/name2.dat", "folder", "ERROR! Unable to open name2.dat file.\n", "paf/name2.dat: a folder, not a regular file"},
      {"paf/marr2.dat", "/dev/zero", "ERROR! Unable to open marr2.dat file.\n", "paf/marr2.dat: not a regular file"},
      {"kinkit.cfg", "fifo", "ERROR! Unable to open configuration file,KINKIT.CFG.", "kinkit.cfg: not a regular file"},
      {"kinkit.cfg", "/dev/zero", "ERROR! Unable to open configuration file,KINKIT.CFG.", "kinkit.cfg: not a regular file"},
  };
  for (const auto& c : cases) {
    tmpdir dir;
    pafdb().write(dir.path);
    pafbuild::writefile(dir.path + "/kinkit.cfg", "paf\\\n");
    std::string p = dir.path + "/" + c.file;
    ASSERT_EQ(unlink(p.c_str()), 0);
    if (c.kind == "fifo")
      ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    else if (c.kind == "folder")
      ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
    else
      ASSERT_EQ(symlink(c.kind.c_str(), p.c_str()), 0);
    EXPECT_EXIT(
        {
          alarm(10);  // a blocked open ends the child with SIGALRM, not a hang
          opnpafin(dir.path);
        },
        testing::ExitedWithCode(255), "^" + c.out + "\n?kinkit: " + c.err + "\n$")
        << c.file << " " << c.kind;
  }
}

}  // namespace
}  // namespace kinkit

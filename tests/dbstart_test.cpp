// The program started in a folder as a new user would: kinkit.cfg names the
// database, and a missing file ends the start-up with status 255.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pafbuild.h"

namespace {

struct outcome {
  int status;
  std::string out;
};

outcome runkinkit(const std::string& dir, const std::string& input) {
  pafbuild::writefile(dir + "/in.txt", input);
  const std::string cmd = "cd '" + dir + "' && KINKIT_NOPAUSE=1 '" KINKIT_BIN "' < in.txt > out.txt 2>&1";
  const int st = std::system(cmd.c_str());
  std::ifstream f(dir + "/out.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, ss.str()};
}

void writedb(const std::string& dir) {
  pafbuild::pafdb db;
  db.addindv("smith", "john", 'M');
  db.write(dir);
}

TEST(Start, ShowsTheMenuWithTheDatabaseInPlace) {
  pafbuild::tmpdir dir;
  writedb(dir.path);
  const outcome o = runkinkit(dir.path, "0\n");
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("0.Exit"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("ERROR"), std::string::npos) << o.out;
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
    const outcome o = runkinkit(dir.path, "0\n");
    EXPECT_EQ(o.status, 255) << c.file;
    EXPECT_EQ(o.out, c.message);
  }
}

}  // namespace

#include "import/writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "import/mapping.h"
#include "import/reader.h"
#include "pafbuild.h"

namespace kinkit {
namespace {

namespace fs = std::filesystem;

impdb dbof(const std::string& body) {
  gedfile f;
  gedlog log;
  gedread("0 HEAD\n1 CHAR UTF-8\n" + body + "0 TRLR\n", f, log);
  impdb db;
  EXPECT_EQ(gedmap(f, db, log), "");
  return db;
}

std::string slurp(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// What KINKIT would read: kinkit.cfg and the four files.
std::string state(const std::string& dir) {
  std::string s = slurp(dir + "/kinkit.cfg");
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"}) {
    s += '|';
    s += slurp(dir + "/paf/" + f);
  }
  return s;
}

int calls, target, endsig;
void endat(int) {
  if (++calls == target) kill(getpid(), endsig);
}

// --force ended at every step of the write, by a signal it handles or by
// SIGKILL: the database is wholly the old or wholly the new, a user's own
// file in paf/ stays, and after a handled signal no temporary folder is left.
TEST(Pafwrite, ForceIsWhollyOldOrWhollyNewAtEveryStep) {
  impdb olddb = dbof("0 @I1@ INDI\n1 NAME Ann /Old/\n");
  impdb newdb = dbof("0 @I1@ INDI\n1 NAME Bo /New/\n0 @I2@ INDI\n1 NAME Cy /New/\n1 NOTE n\n");
  pafbuild::tmpdir ref;
  ASSERT_EQ(pafwrite(newdb, impout{ref.path + "/db", false, "", ""}), "");
  const std::string fresh = state(ref.path + "/db");
  for (int sig : {SIGTERM, SIGINT, SIGKILL}) {
    for (int at = 1;; ++at) {
      pafbuild::tmpdir t;
      std::string dir = t.path + "/db";
      ASSERT_EQ(pafwrite(olddb, impout{dir, false, "", ""}), "");
      pafbuild::writefile(dir + "/paf/mine.txt", "keep me");
      std::string old = state(dir);
      pid_t pid = fork();
      if (pid == 0) {
        calls = 0, target = at, endsig = sig;
        pafwrite_hook(endat);
        _exit(pafwrite(newdb, impout{dir, true, "", ""}).empty() ? 0 : 1);
      }
      int ws = 0;
      ASSERT_EQ(waitpid(pid, &ws, 0), pid);
      std::string now = state(dir);
      EXPECT_TRUE(now == old || now == fresh) << "signal " << sig << " at step " << at;
      EXPECT_EQ(slurp(dir + "/paf/mine.txt"), "keep me") << "signal " << sig << " at step " << at;
      if (sig != SIGKILL) {
        for (const auto& e : fs::directory_iterator(dir))
          EXPECT_EQ(e.path().filename().string().find(".kinkit-import"), std::string::npos)
              << "signal " << sig << " at step " << at;
      }
      if (WIFEXITED(ws)) {  // no step was left to end it at
        EXPECT_EQ(WEXITSTATUS(ws), 0);
        EXPECT_EQ(now, fresh);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(ws));
      EXPECT_EQ(WTERMSIG(ws), sig);
    }
  }
}

}  // namespace
}  // namespace kinkit

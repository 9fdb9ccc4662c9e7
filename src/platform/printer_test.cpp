#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "pafbuild.h"
#include "session.h"

namespace kinkit {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An lp of our own (a shell script with body) first on the search path,
// and no KINKIT_PRN: the printer stream opened for it.
struct spooler {
  pafbuild::tmpdir d;
  scoped_env prn{"KINKIT_PRN", nullptr};
  scoped_env path{"PATH", (d.path + ":/usr/bin:/bin").c_str()};
  std::FILE* f = nullptr;
  explicit spooler(const std::string& body) {
    std::string p = d.path + "/lp";
    std::ofstream(p) << "#!/bin/sh\n" << body;
    chmod(p.c_str(), 0755);
    std::string err;
    f = prn_open(err);
    EXPECT_NE(f, nullptr) << err;
  }
};

TEST(Printer, FileTakesEachJobAsItsBytes) {
  pafbuild::tmpdir d;
  std::string out = d.path + "/prn.out";
  scoped_env prn("KINKIT_PRN", out.c_str());
  std::string err;
  std::FILE* f = prn_open(err);
  ASSERT_NE(f, nullptr) << err;
  EXPECT_TRUE(is_prn(f));
  std::fputs("\x0f\x1b" "0\n\fhead\n\n\n", f);
  EXPECT_EQ(slurp(out), "");  // kept until the report ends
  EXPECT_EQ(prn_endjob(f), "");
  EXPECT_EQ(slurp(out), "\x0f\x1b" "0\r\n\fhead\r\n\r\n\r\n");
  std::fputs("two\n", f);
  EXPECT_EQ(prn_close(f), "");
  EXPECT_EQ(slurp(out), "\x0f\x1b" "0\r\n\fhead\r\n\r\n\r\ntwo\r\n");
  f = prn_open(err);  // opened again in the same run: appended
  ASSERT_NE(f, nullptr);
  std::fputs("three\n", f);
  prn_close(f);
  EXPECT_EQ(slurp(out), "\x0f\x1b" "0\r\n\fhead\r\n\r\n\r\ntwo\r\nthree\r\n");
}

TEST(Printer, SpoolerGetsOneJobPerReport) {
  spooler s("echo \"$@\" >> \"$(dirname \"$0\")/args\"\n"
            "cat >> \"$(dirname \"$0\")/jobs\"; echo '|' >> \"$(dirname \"$0\")/jobs\"\n");
  std::FILE* f = s.f;
  ASSERT_NE(f, nullptr);
  std::fputs("one\n", f);
  EXPECT_EQ(prn_endjob(f), "");
  EXPECT_EQ(prn_endjob(f), "");  // nothing written: no job
  std::fputs("two\n", f);
  EXPECT_EQ(prn_close(f), "");
  EXPECT_EQ(slurp(s.d.path + "/jobs"), "one\r\n|\ntwo\r\n|\n");
  EXPECT_EQ(slurp(s.d.path + "/args"), "-s -o raw\n-s -o raw\n");
}

TEST(Printer, SpoolerThatRefusesTheJobIsReported) {
  spooler s("cat >/dev/null\necho 'lp: Error - no default destination available.' >&2\nexit 1\n");
  std::FILE* f = s.f;
  ASSERT_NE(f, nullptr);
  std::fputs("one\n", f);
  EXPECT_EQ(prn_endjob(f),
            "The printer did not take the report: lp: Error - no default destination available.");
  EXPECT_EQ(prn_close(f), "");
}

}  // namespace
}  // namespace kinkit

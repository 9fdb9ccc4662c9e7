#include "reports/lists.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "graph/relatives.h"
#include "pafbuild.h"
#include "session.h"

namespace kinkit {
namespace {

// Parents F and M with the children X and S (X the younger); S married W.
pafbuild::pafdb family() {
  pafbuild::pafdb db;
  int16_t F = db.addindv("Stone", "Fred", 'M');
  int16_t M = db.addindv("Mill", "Mary", 'F');
  int16_t mP = db.addfam(F, M);
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t W = db.addindv("Wood", "Wilma", 'F');
  int16_t X = db.addindv("Stone", "Xena", 'F');
  db.addchild(mP, S);
  db.addchild(mP, X);
  db.addfam(S, W);
  return db;
}

const char* const dump =
    "     1 STONE,Sam                (3) +0 -0   sp:0 tie:0 fm:1  ys:0\n"
    "           self thru self\n"
    "     2 WOOD,Wilma               (4) +0 -0   sp:-2 tie:1 fm:0  ys:0\n"
    "           spouse thru STONE,Sam  \n"
    "     3 STONE,Fred               (1) +1 -0   sp:1 tie:1 fm:2  ys:0\n"
    "           father thru STONE,Sam  \n"
    "     4 MILL,Mary                (2) +1 -0   sp:-1 tie:1 fm:2  ys:0\n"
    "           mother thru STONE,Sam  \n"
    "     5 STONE,Xena               (5) +1 -1   sp:0 tie:3 fm:0  ys:0\n"
    "           sister thru STONE,Fred  \n";

// What follows the closing line of the load.
std::string afterload(const std::string& out) {
  size_t p = out.find(" relatives read  into ");
  if (p == std::string::npos) return "(no closing line) " + out;
  return out.substr(out.find('\n', p) + 1);
}

TEST(Dumprls, OneDiagnosticAndOneRelationshipLinePerRelative) {
  pafbuild::tmpdir d;
  family().write(d.path);
  pafbuild::openpaf(d.path);
  start_dialogue("3 1 1\n");
  testing::internal::CaptureStdout();
  dumprls();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("Loading relatives of STONE,Sam  \n 4 relatives read  into "), 0u) << out;
  EXPECT_EQ(afterload(out), dump);
}

// Task 11 typed ahead at the menu of the program; a starting record past
// the end of the file and a looped child chain both return to the menu.
TEST(Dumprls, TaskElevenInTheProgram) {
  pafbuild::tmpdir d;
  pafbuild::pafdb db = family();
  db.write(d.path);
  session_result r = run_kinkit("11 3 3 1\n0\n", d.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Loading relatives of STONE,Sam  \n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(dump), std::string::npos) << r.out;

  // A record past the last is refused and asked again.
  r = run_kinkit("11 6 3 1\n3 3 1\n0\n", d.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("No person has record number 6\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Loading relatives"), r.out.rfind("Loading relatives"));
  EXPECT_NE(r.out.find(dump), std::string::npos) << r.out;

  // To a disk file, chosen with task 9: CR LF line ends.
  r = run_kinkit("9 3 dump.lst 1\n11 3 3 1\n0\n", d.path);
  EXPECT_EQ(r.status, 0);
  std::string crlf;
  for (char c : std::string(dump)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::ifstream f(d.path + "/dump.lst", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), crlf);

  db.person(5).oldsib = 5;   // X -> X
  db.write(d.path);
  r = run_kinkit("11 3 3 1\n0\n", d.path);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Chain of children loops back to record 5 of file paf\\indiv2.dat; "
                       "not followed further\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("           sister thru STONE,Fred  \n"), std::string::npos);
}

}  // namespace
}  // namespace kinkit

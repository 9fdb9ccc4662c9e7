#include "reports/lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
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

// Cousins marry across levels: R (a grandson of G) is loaded before D (a
// great-granddaughter) and their son W is loaded under R, but the list meets
// D, then R as her husband and W as her son, before R's own entry.
TEST(Dspdnds, SeeAboveOnlyPointsUp) {
  pafbuild::pafdb db;
  int16_t G = db.addindv("Stone", "Gus", 'M');
  int16_t g = db.addfam(G, db.addindv("Hill", "Hana", 'F'));
  int16_t A = db.addindv("Stone", "Al", 'M');
  int16_t B = db.addindv("Stone", "Ben", 'M');
  db.addchild(g, A);
  db.addchild(g, B);
  int16_t Aw = db.addindv("Ash", "Amy", 'F');
  int16_t C = db.addindv("Stone", "Cy", 'M');
  db.addchild(db.addfam(A, Aw), C);
  int16_t Cw = db.addindv("Cole", "Cat", 'F');
  int16_t D = db.addindv("Stone", "Dot", 'F');
  db.addchild(db.addfam(C, Cw), D);
  int16_t Bw = db.addindv("Birch", "Bea", 'F');
  int16_t R = db.addindv("Stone", "Ray", 'M');
  db.addchild(db.addfam(B, Bw), R);
  int16_t W = db.addindv("Stone", "Wes", 'M');
  db.addchild(db.addfam(R, D), W);
  for (int16_t p = 1; p <= W; ++p) db.person(p).birth.evdate = pafbuild::mkdate(1900 + p, 1, 1);
  pafbuild::tmpdir d;
  db.write(d.path);
  session_result r = run_kinkit("9 3 d.lst 1\n2 " + std::to_string(G) + " 9\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  std::string txt = pafbuild::readfile(d.path + "/d.lst");
  txt.erase(std::remove(txt.begin(), txt.end(), '\r'), txt.end());

  // Every person line, then its birth line, then "See above" or the rest.
  static const std::regex person(R"(^ *(\d+\.| {2})[A-Z][^(]*\((\d+)\)$)");
  std::istringstream in(txt);
  std::vector<std::string> ln;
  for (std::string l; std::getline(in, l);) ln.push_back(l);
  std::set<int> shown, full;   // persons with lines above; descendants in full above
  std::vector<std::pair<int, bool>> seq;   // (rin, "See above")
  for (size_t i = 0; i + 2 < ln.size(); ++i) {
    std::smatch m;
    if (ln[i].find("married") != std::string::npos || !std::regex_match(ln[i], m, person)) continue;
    const int rin = std::stoi(m[2]);
    const bool desc = m[1] != "  ";
    const bool above = ln[i + 2].find(" previously encountered. See above") != std::string::npos;
    seq.emplace_back(rin, above);
    if (desc) {
      EXPECT_EQ(above, full.count(rin) == 1) << "line " << i + 1 << ":\n" << txt;
      full.insert(rin);
    } else {
      EXPECT_EQ(above, shown.count(rin) == 1) << "line " << i + 1 << ":\n" << txt;
    }
    shown.insert(rin);
  }
  // D, her husband R and their son W in full under D; under R's own entry,
  // D and W point up.
  const std::vector<std::pair<int, bool>> want = {
      {G, false}, {2, false}, {A, false}, {Aw, false}, {C, false}, {Cw, false}, {D, false},
      {R, false}, {W, false}, {B, false}, {Bw, false}, {R, false}, {D, true},  {W, true}};
  EXPECT_EQ(seq, want) << txt;
}

}  // namespace
}  // namespace kinkit

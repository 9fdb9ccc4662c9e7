/*
 * Checks ancestor numbering, the printed list and the generation limit against small databases
 * built on the fly. The first two tests share a family in which two parents are first cousins, so
 * that one couple is reached by two lines. Each test writes its records to a temporary directory
 * and opens them before calling the report code.
 */
#include "reports/ancestors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pafbuild.h"
#include "report_capture.h"
#include "session.h"

namespace kinkit {

// Stands outside the unnamed namespace, because gtest finds it through the namespace of ancent
// when it prints a failed comparison.
void PrintTo(const ancent& a, std::ostream* os) {
  *os << "{" << a.n << ", rin " << a.rin << ", gen " << a.gen << ", see " << a.see << "}";
}

namespace {

// S's parents F and M are first cousins: F's father G and M's mother H are
// brother and sister, children of A and B. M's father is not on file.
struct cousins {
  pafbuild::pafdb db;
  int16_t A, B, G, GW, H, F, M, S;
  cousins() {
    // The order of the addindv calls fixes the rins that the expected text shows: A 1, B 2, G 3, H
    // 4, GW 5, F 6, M 7, S 8.
    A = db.addindv("Ash", "Abel", 'M');
    B = db.addindv("Birch", "Bea", 'F');
    int16_t mAB = db.addfam(A, B);
    G = db.addindv("Ash", "Gus", 'M');
    H = db.addindv("Ash", "Hope", 'F');
    db.addchild(mAB, G);
    db.addchild(mAB, H);
    GW = db.addindv("Cole", "Gwen", 'F');
    int16_t mG = db.addfam(G, GW);
    // The absent husband makes the gap at number 6 in the expected lists.
    int16_t mH = db.addfam(0, H);
    F = db.addindv("Ash", "Finn", 'M');
    M = db.addindv("Dale", "Mia", 'F');
    db.addchild(mG, F);
    db.addchild(mH, M);
    S = db.addindv("Ash", "Sam", 'M');
    db.addchild(db.addfam(F, M), S);
    db.person(S).birth.evdate = pafbuild::mkdate(1950, 3, 12);
    db.person(A).death.evdate = pafbuild::mkdate(1890, 0, 0);
    db.person(A).death.plx1 = db.name("Iverly");
  }
};

TEST(Ahntfl, NumbersEveryLineAndRefersASecondMeetingToTheFirst) {
  cousins c;
  pafbuild::tmpdir d;
  c.db.write(d.path);
  pafbuild::openpaf(d.path);
  // A and B are met first through G (4), as 8 and 9, and again through H (7), as 14 and 15, which
  // therefore refer back.
  const std::vector<ancent> want = {
      {1, c.S, 1, 0},  {2, c.F, 2, 0},  {3, c.M, 2, 0},  {4, c.G, 3, 0},  {5, c.GW, 3, 0},
      {7, c.H, 3, 0},  {8, c.A, 4, 0},  {9, c.B, 4, 0},  {14, c.A, 4, 8}, {15, c.B, 4, 9},
  };
  // Five generations are asked for, but the files end after three above S: the list stops early
  // without empty generations.
  EXPECT_EQ(ahntfl(c.S, 5), want);
  EXPECT_EQ(ahntfl(c.S, 1), std::vector<ancent>(want.begin(), want.begin() + 3));
  // Depth 0 still lists the person.
  EXPECT_EQ(ahntfl(c.S, 0), std::vector<ancent>(want.begin(), want.begin() + 1));
}

TEST(Wrancs, GenerationHeadingsNumberedLinesAndSeeLines) {
  cousins c;
  pafbuild::tmpdir d;
  c.db.write(d.path);
  pafbuild::openpaf(d.path);
  report_capture cap;
  ASSERT_EQ(wrancs(ahntfl(c.S, 3)), 1);
  EXPECT_EQ(cap.text(),
            "Generation 1\n"
            "   1. ASH,Sam  (8)\n"
            "         birth: 12 MAR 1950,\n"
            "Generation 2\n"
            "   2. ASH,Finn  (6)\n"
            "   3. DALE,Mia  (7)\n"
            "Generation 3\n"
            "   4. ASH,Gus  (3)\n"
            "   5. COLE,Gwen  (5)\n"
            "   7. ASH,Hope  (4)\n"
            "Generation 4\n"
            "   8. ASH,Abel  (1)\n"
            "         death:   1890,,Iverly,  \n"
            "   9. BIRCH,Bea  (2)\n"
            "   14. ASH,Abel  (1) see 8\n"
            "   15. BIRCH,Bea  (2) see 9\n");
}

// A line of fathers 32 generations long: the task lists 30 generations
// above the person at most, whatever is asked.
TEST(Dspancs, ThirtyGenerationsAtMost) {
  pafbuild::pafdb db;
  int16_t p = db.addindv("Long", "Son", 'M');
  const int16_t s = p;
  // Two fathers more than the limit, so that the limit and not the end of the line stops the list.
  for (int g = 0; g < 32; ++g) {
    int16_t f = db.addindv("Long", "Father" + std::to_string(g + 1), 'M');
    db.addchild(db.addfam(f, 0), p);
    p = f;
  }
  pafbuild::tmpdir d;
  db.write(d.path);
  pafbuild::openpaf(d.path);
  // The typed answers are the person and 40 generations, above the maximum.
  start_dialogue(std::to_string(s) + " 40\n");
  report_capture cap;
  // Keeps the dialogue out of the test's own output; the text is not checked.
  testing::internal::CaptureStdout();
  dspancs();
  testing::internal::GetCapturedStdout();
  const std::string out = cap.text();
  EXPECT_NE(out.find(" Ancestors of  LONG,Son  "), std::string::npos) << out;
  // Father30 is reached by 30 doublings of 1, so his number is 2^30, and he is in generation 31
  // because the person is generation 1.
  EXPECT_NE(out.find("Generation 31\n   1073741824. LONG,Father30  ("), std::string::npos) << out;
  EXPECT_EQ(out.find("Generation 32"), std::string::npos) << out;
}

}  // namespace
}  // namespace kinkit

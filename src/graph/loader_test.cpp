#include "graph/loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graph/arena.h"
#include "graph/relatives.h"
#include "load_capture.h"
#include "pafbuild.h"
#include "relationship/terms.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "dialogue/run_parameters.h"

namespace kinkit {
namespace {

using pafbuild::pafdb;

// Loads the relatives of rin within the limits; returns the load's lines,
// then what the reader printed.
std::string load(const pafdb& db, const pafbuild::tmpdir& d, int16_t rin, int16_t up,
                 int16_t dw) {
  db.write(d.path);
  pafbuild::openpaf(d.path);
  graph.upmx = up;
  graph.dwmx = dw;
  load_capture ld;
  testing::internal::CaptureStdout();
  ldindv(rin);
  std::string out = testing::internal::GetCapturedStdout();
  return ld.out + out;
}

std::vector<int16_t> order() {
  std::vector<int16_t> v;
  for (reltyp* r = graph.fsrl; r; r = r->nxr) v.push_back(r->rin);
  return v;
}

int count(const std::string& s, const std::string& what) {
  int n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

reltyp* nth(int i) {
  reltyp* r = graph.fsrl;
  while (i-- > 0) r = r->nxr;
  return r;
}

std::string term(const reltyp* r) {
  return dtmrl(r).tx;
}

// The subject S with wife W and children A, B (the file's chain A then B);
// parents F and M with the chain X then S; A, B and X each married once.
struct Worked {
  pafdb db;
  int16_t S, W, A, B, F, M, X, As, Bs, Xs, mS, mP;
  Worked() {
    F = db.addindv("Stone", "Fred", 'M');
    M = db.addindv("Mill", "Mary", 'F');
    mP = db.addfam(F, M);
    S = db.addindv("Stone", "Sam", 'M');
    W = db.addindv("Wood", "Wilma", 'F');
    X = db.addindv("Stone", "Xena", 'F');
    db.addchild(mP, S);
    db.addchild(mP, X);
    mS = db.addfam(S, W);
    A = db.addindv("Stone", "Abe", 'M');
    B = db.addindv("Stone", "Bea", 'F');
    db.addchild(mS, B);
    db.addchild(mS, A);
    As = db.addindv("Ash", "Ann", 'F');
    db.addfam(A, As);
    Bs = db.addindv("Birch", "Bob", 'M');
    db.addfam(Bs, B);
    Xs = db.addindv("Xu", "Xan", 'M');
    db.addfam(Xs, X);
  }
};

TEST(Getrls, WorkedOrderWithLimitsOneAndOne) {
  Worked w;
  pafbuild::tmpdir d;
  std::string out = load(w.db, d, w.S, 1, 1);
  EXPECT_EQ(order(), (std::vector<int16_t>{w.S, w.W, w.A, w.B, w.F, w.M, w.As, w.Bs, w.X,
                                           w.Xs}));
  reltyp *S = nth(0), *W = nth(1), *A = nth(2), *B = nth(3), *F = nth(4), *M = nth(5),
         *X = nth(8);
  EXPECT_EQ(S->fsmrf->fsch, B);
  EXPECT_EQ(ysib(B), A);
  EXPECT_EQ(ysib(A), nullptr);
  EXPECT_EQ(S->fsmrf->wf, W);
  EXPECT_EQ(W->sp, -2);
  EXPECT_EQ(W->tie, S);
  EXPECT_EQ(F->sp, w.mP);
  EXPECT_EQ(M->sp, -w.mP);
  EXPECT_EQ(tiemrf(F), tiemrf(M));
  EXPECT_EQ(X->tie, F);
  EXPECT_EQ(X->gu, 1);
  EXPECT_EQ(X->gd, 1);
  EXPECT_EQ(tiemrf(F)->fsch, X);
  EXPECT_EQ(ysib(X), nullptr);
  EXPECT_EQ(F->fsmrf, tiemrf(F));
  EXPECT_EQ(term(M), "mother");
  EXPECT_EQ(term(nth(9)), "spouse:sister");
  EXPECT_NE(out.find("Loading relatives of STONE,Sam  \n"), std::string::npos) << out;
  unsigned long usd = 0, per = 0, left = 0;
  size_t at = out.find(" 9 relatives read  into ");
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at, " 9 relatives read  into %lu bytes (=%lu/relative) %lu left\n",
                        &usd, &per, &left),
            3);
  char ln[120];   // sscanf takes any run of blanks for one
  std::snprintf(ln, sizeof ln, " 9 relatives read  into %lu bytes (=%lu/relative) %lu left\n",
                usd, per, left);
  EXPECT_NE(out.find(ln), std::string::npos) << out;
  EXPECT_EQ(per, usd / 10);
  EXPECT_EQ(left, arnleft());
  EXPECT_EQ(count(out, "***dup"), 0);
}

TEST(Getrls, LimitsZeroLoadOnlySubjectAndSpouses) {
  Worked w;
  pafbuild::tmpdir d;
  std::string out = load(w.db, d, w.S, 0, 0);
  EXPECT_EQ(order(), (std::vector<int16_t>{w.S, w.W}));
  EXPECT_NE(out.find(" 1 relatives read "), std::string::npos) << out;
}

TEST(Getrls, DiagnosticLinesUnderShowinp) {
  Worked w;
  pafbuild::tmpdir d;
  diag.showinp = 1;
  std::string out = load(w.db, d, w.S, 0, 0);
  diag.showinp = 0;
  EXPECT_NE(out.find("\n\n--------------" + std::to_string(w.S) + "-\n"), std::string::npos)
      << out;
  char ln[200];
  std::snprintf(ln, sizeof ln, "%p.%p %d   STONE,Sam   M %d ^ %d  @ 0,0\n", nullptr,
                static_cast<void*>(graph.fsrl), w.S, w.mS, w.mP);
  EXPECT_NE(out.find(ln), std::string::npos) << out;
  std::snprintf(ln, sizeof ln, "%p.%p %d   WOOD,Wilma   F %d ^ 0  @ 0,0\n",
                static_cast<void*>(graph.fsrl), static_cast<void*>(graph.fsrl->nxr), w.W, w.mS);
  EXPECT_NE(out.find(ln), std::string::npos) << out;
}

TEST(Getrls, OnlyTheMotherOnFileBringsTheSiblings) {
  pafdb db;
  int16_t M = db.addindv("Mill", "Mary", 'F');
  int16_t m = db.addfam(0, M);
  int16_t S = db.addindv("Mill", "Sam", 'M');
  int16_t Y = db.addindv("Mill", "Yve", 'F');
  db.addchild(m, S);
  db.addchild(m, Y);
  pafbuild::tmpdir d;
  load(db, d, S, 1, 1);
  EXPECT_EQ(order(), (std::vector<int16_t>{S, M, Y}));
  EXPECT_EQ(nth(1)->sp, m);
  EXPECT_EQ(nth(2)->tie, nth(1));
  EXPECT_EQ(term(nth(2)), "sister");
}

// The parents' marriage is record 2, so the mother's mark equals the spouse
// mark; she married E before, with a child H.
TEST(Getrls, MotherMarriedBeforeStaysAParent) {
  pafdb db;
  int16_t E = db.addindv("Elm", "Ed", 'M');
  int16_t M = db.addindv("Mill", "Mary", 'F');
  int16_t mE = db.addfam(E, M);
  int16_t F = db.addindv("Stone", "Fred", 'M');
  int16_t mP = db.addfam(F, M);
  ASSERT_EQ(mP, 2);
  int16_t H = db.addindv("Elm", "Hal", 'M');
  db.addchild(mE, H);
  int16_t S = db.addindv("Stone", "Sam", 'M');
  db.addchild(mP, S);
  pafbuild::tmpdir d;
  load(db, d, S, 1, 1);
  EXPECT_EQ(order(), (std::vector<int16_t>{S, F, M, E}));
  reltyp *Mr = nth(2), *Er = nth(3);
  EXPECT_EQ(Mr->sp, -2);
  EXPECT_FALSE(isspse(Mr));
  EXPECT_EQ(term(Mr), "mother");
  EXPECT_EQ(Er->sp, -2);
  EXPECT_EQ(Er->tie, Mr);
  EXPECT_EQ(Er->gu, 1);
  EXPECT_EQ(Er->gd, 0);
  EXPECT_EQ(term(Er), "step father");
  EXPECT_EQ(Mr->fsmrf->hu, Er);
  EXPECT_EQ(Mr->fsmrf->nxwfm, tiemrf(Mr));
}

TEST(Getrls, SubjectWithoutOwnMarriageGetsParents) {
  Worked w;
  w.db.person(w.S).ownmarr = 0;
  pafbuild::tmpdir d;
  load(w.db, d, w.S, 1, 0);
  EXPECT_EQ(order(), (std::vector<int16_t>{w.S, w.F, w.M}));
  EXPECT_EQ(graph.fsrl->fsmrf, nullptr);
}

// Z marries the subject's three children one after another.
TEST(Getrls, PersonReachedThreeTimes) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t C[3];
  int16_t Z = db.addindv("Zorn", "Zed", 'M');
  int16_t m = db.addfam(S, 0);
  for (int16_t& c : C) {
    c = db.addindv("Stone", "Cy", 'F');
    db.addchild(m, c);
  }
  for (int16_t c : C) db.addfam(Z, c);
  pafbuild::tmpdir d;
  std::string out = load(db, d, S, 0, 1);
  EXPECT_EQ(count(out, "***dup rin " + std::to_string(Z) + "=" + std::to_string(Z) +
                           " ZORN,Zed  \n"),
            2)
      << out;
  std::vector<reltyp*> zs;
  for (reltyp* r = graph.fsrl; r; r = r->nxr)
    if (r->rin == Z) zs.push_back(r);
  ASSERT_EQ(zs.size(), 3u);
  EXPECT_EQ(zs[0]->dup, 0);
  EXPECT_EQ(zs[1]->dup, 1);
  EXPECT_EQ(zs[2]->dup, 1);
  EXPECT_EQ(zs[1]->nxs, zs[0]);
  EXPECT_EQ(zs[2]->nxs, zs[0]);
  EXPECT_EQ(zs[0]->nxd, zs[1]);
  EXPECT_EQ(zs[1]->nxd, zs[2]);
  EXPECT_EQ(zs[2]->nxd, nullptr);

  srtnms();
  int inbkt = 0;
  for (reltyp* h : graph.nsrtix)
    for (reltyp* r = h; r; r = r->nxs) inbkt += r->rin == Z;
  EXPECT_EQ(inbkt, 1);
  EXPECT_TRUE(graph.nsok);   // the instances counted for the writing of the list
  EXPECT_EQ(graph.nins[static_cast<uint16_t>(Z)], 3u);
  EXPECT_EQ(graph.ninst, order().size());
  EXPECT_STREQ(nme(zs[0]), "ZORN,Zed  ");
  EXPECT_EQ(nme(zs[1]), nme(zs[0]));
  EXPECT_EQ(nme(zs[2]), nme(zs[0]));
  EXPECT_EQ(zs[2]->nxs, zs[0]);
}

TEST(Getrls, SharedFilterPositionIsNoDuplicate) {
  pafdb db;
  for (int i = 1; i <= 207; ++i) db.addindv(std::string("P").append(std::to_string(i)), "X", i % 2 ? 'M' : 'F');
  db.addfam(7, 207);
  pafbuild::tmpdir d;
  std::string out = load(db, d, 7, 0, 0);
  EXPECT_EQ(order(), (std::vector<int16_t>{7, 207}));
  EXPECT_EQ(nth(1)->dup, 0);
  EXPECT_EQ(count(out, "***dup"), 0);
  EXPECT_EQ(graph.rmks[0], 1 << 7);
  // A second load starts afresh: nothing of the first is a duplicate.
  out = load(db, d, 7, 0, 0);
  EXPECT_EQ(count(out, "***dup"), 0);
  EXPECT_EQ(order(), (std::vector<int16_t>{7, 207}));
}

TEST(Getrls, ProgressLineEveryFiftyRelatives) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t m = db.addfam(S, 0);
  for (int i = 0; i < 100; ++i)
    db.addchild(m, db.addindv("Kid", i ? std::string("K").append(std::to_string(i)) : "J\xc3\xb6rg", 'M'));
  pafbuild::tmpdir d;
  graph.nbrels = 49;   // as an earlier load of 50 relatives leaves it
  std::string out = load(db, d, S, 0, 1);
  // The chain starts at the youngest, added last.
  EXPECT_NE(out.find("Read relative   50:KID,K50  " + std::string(30 - 9, ' ') +
                     " in a-level 0, d-level 1\n"),
            std::string::npos)
      << out;
  // The name is padded by characters: J\xc3\xb6rg is four.
  EXPECT_NE(out.find("Read relative  100:KID,J\xc3\xb6rg  " + std::string(30 - 10, ' ') +
                     " in a-level 0, d-level 1\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(count(out, "Read relative"), 2);
}

// Held lines go out before what a reading says: the 50th relative's given
// name is past the end of name2.dat, so its progress line is not held, and
// the reader's line comes after the dup lines made before it (the second is
// held: its text was kept at the first). Every other progress line is held
// with the dup lines, in order.
TEST(Getrls, HeldLinesComeBeforeAReadersLine) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t W = db.addindv("Wood", "Wil", 'F');
  db.addfam(S, W);
  db.addfam(S, W);
  int16_t m = db.addfam(S, W);   // W twice again: two "***dup rin" lines before the children
  std::vector<int16_t> kids;
  for (int i = 0; i < 120; ++i) {
    kids.push_back(db.addindv("Kid", "K", 'M'));
    db.addchild(m, kids.back());
  }
  db.indv[kids[120 - 47]].gname1 = 999;   // relative 50: W three times, then the youngest first
  pafbuild::tmpdir d;
  db.write(d.path);
  pafbuild::openpaf(d.path);
  load_capture ld;   // its lines to standard output, where the reader's go
  graph.sink.line = [](ldln, std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); };
  graph.upmx = 0;
  graph.dwmx = 1;
  testing::internal::CaptureStdout();
  ldindv(S);
  const std::string out = testing::internal::GetCapturedStdout();
  const size_t dp = out.rfind("***dup rin " + std::to_string(W) + "=");
  const size_t rd = out.find("Can not read record 999 of file ");
  const size_t p50 = out.find("Read relative   50:");
  const size_t p100 = out.find("Read relative  100:");
  ASSERT_NE(dp, std::string::npos) << out;
  ASSERT_NE(rd, std::string::npos) << out;
  ASSERT_NE(p50, std::string::npos) << out;
  ASSERT_NE(p100, std::string::npos) << out;
  EXPECT_LT(dp, rd);
  EXPECT_LT(rd, p50);
  EXPECT_LT(p50, p100);
  EXPECT_EQ(count(out, "***dup rin " + std::to_string(W) + "="), 2);
  EXPECT_NE(out.find(" 123 relatives read "), std::string::npos) << out;
}

// Each of the subject's children marries a newcomer, then Z or Y in turn, so
// that a further instance of Z or Y follows the reading of another person:
// what a line of it names, and what the reader holds after the load, is that
// instance's record. A new list reads the file again.
TEST(Getrls, FurtherInstancesNameTheirOwnRecord) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t Z = db.addindv("Zorn", "Zed", 'M');
  int16_t Y = db.addindv("Young", "Yul", 'M');
  int16_t m = db.addfam(S, 0);
  for (int i = 0; i < 60; ++i) {
    int16_t c = db.addindv("Stone", "Cy", 'F');
    db.addchild(m, c);
    db.addfam(db.addindv("New", "Ned", 'M'), c);
    db.addfam(i % 2 ? Y : Z, c);
  }
  pafbuild::tmpdir d;
  for (const char* yn : {"Yul", "Yan"}) {
    db.indv[Y].gname1 = db.name(yn);
    std::string out = load(db, d, S, 0, 1);
    const std::string ynm = std::string("YOUNG,") + yn + "  ";
    EXPECT_EQ(count(out, "***dup rin " + std::to_string(Y) + "=" + std::to_string(Y) + " " + ynm + "\n"), 29)
        << out;
    const reltyp* r100 = nth(100);   // the subject is not counted
    ASSERT_EQ(r100->dup, 1);
    ASSERT_EQ(nth(99)->dup, 0);
    const std::string nm = r100->rin == Y ? ynm : "ZORN,Zed  ";
    const size_t at = out.find("Read relative  100:" + nm + std::string(30 - nm.size(), ' '));
    ASSERT_NE(at, std::string::npos) << out;
    // The duplicate lines before it are those of the further instances made before it.
    int dups = 0;
    for (int i = 1; i <= 100; ++i) dups += nth(i)->dup;
    EXPECT_EQ(count(out.substr(0, at), "***dup rin "), dups);
    EXPECT_EQ(paf.inrdf->crrc, graph.lsrl->rin);
    EXPECT_EQ(paf.inrc.gname1, db.indv[graph.lsrl->rin].gname1);
  }
}

TEST(Getrls, LoopedChainsStopAndLoadingGoesOn) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t W1 = db.addindv("Wood", "Wil", 'F');
  int16_t W2 = db.addindv("Wren", "Wyn", 'F');
  int16_t m1 = db.addfam(S, W1);
  int16_t m2 = db.addfam(S, W2);
  db.family(m2).huom = m1;   // m1 -> m2 -> m1
  int16_t A = db.addindv("Stone", "Abe", 'M');
  int16_t B = db.addindv("Stone", "Bea", 'F');
  db.addchild(m1, A);
  db.addchild(m1, B);
  db.person(A).oldsib = B;   // B -> A -> B
  int16_t C = db.addindv("Stone", "Cy", 'M');
  db.addchild(m2, C);
  db.person(C).oldsib = 999;   // past the end of the file: ends the chain
  pafbuild::tmpdir d;
  std::string out = load(db, d, S, 0, 1);
  EXPECT_EQ(order(), (std::vector<int16_t>{S, W1, B, A, W2, C, 999}));
  EXPECT_NE(out.find("Chain of children loops back to record " + std::to_string(B) +
                     " of file " + d.path + "/paf\\indiv2.dat; not followed further\n"),
            std::string::npos)
      << out;
  // Record 999 cannot be read: it is read as empty and ends the chain.
  EXPECT_EQ(out.find("loops back to record 999"), std::string::npos) << out;
  EXPECT_NE(out.find("Chain of marriages loops back to record " + std::to_string(m1) +
                     " of file " + d.path + "/paf\\marr2.dat; not followed further\n"),
            std::string::npos);
  EXPECT_NE(out.find(" 6 relatives read "), std::string::npos);
}

// A chain that loops in a database with no other loop is still stopped with
// its line: the loader skips its chain marks only where no chain loops.
TEST(Getrls, LoneLoopedChainIsStopped) {
  for (const bool kids : {true, false}) {
    pafdb db;
    int16_t W = db.addindv("Wood", "Wil", 'F');   // followed through wifom
    int16_t H1 = db.addindv("Stone", "Sam", 'M');
    int16_t H2 = db.addindv("Reed", "Rob", 'M');
    int16_t m1 = db.addfam(H1, W);
    int16_t m2 = db.addfam(H2, W);
    int16_t A = db.addindv("Stone", "Abe", 'M');
    int16_t B = db.addindv("Stone", "Bea", 'F');
    db.addchild(m1, A);
    db.addchild(m1, B);
    if (kids)
      db.person(A).oldsib = B;   // B -> A -> B
    else
      db.family(m2).wifom = m1;   // m1 -> m2 -> m1
    pafbuild::tmpdir d;
    const std::string out = load(db, d, W, 0, 1);
    EXPECT_EQ(order(), (std::vector<int16_t>{W, H1, B, A, H2})) << kids;
    EXPECT_EQ(count(out, "loops back"), 1) << out;
    EXPECT_EQ(count(out, kids ? "Chain of children loops back to record " + std::to_string(B)
                              : "Chain of marriages loops back to record " + std::to_string(m1)),
              1)
        << out;
  }
}

// marr2.dat cut short after S's first family: the next marriage S's chain
// names cannot be read, reads as zero bytes and brings nobody.
TEST(Getrls, MarriageCutOffBringsNoOneInvented) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t W = db.addindv("Wood", "Wil", 'F');
  int16_t m1 = db.addfam(S, W);
  int16_t A = db.addindv("Stone", "Abe", 'M');
  db.addchild(m1, A);
  db.family(m1).huom = 2;   // past the end of the file
  pafbuild::tmpdir d;
  std::string out = load(db, d, S, 0, 1);
  EXPECT_EQ(order(), (std::vector<int16_t>{S, W, A})) << out;
  EXPECT_EQ(count(out, "Can not read record 2 of file " + d.path + "/paf\\marr2.dat\n"), 1) << out;
  EXPECT_EQ(count(out, "loops back"), 0) << out;
}

// A married V and had B; B is the father of A.
struct OwnLoop {
  pafdb db;
  int16_t A, V, B, W, mA;
  OwnLoop() {
    A = db.addindv("Ash", "Al", 'M');
    V = db.addindv("Vine", "Vi", 'F');
    B = db.addindv("Ash", "Bo", 'M');
    W = db.addindv("Wood", "Wyn", 'F');
    mA = db.addfam(A, V);
    db.addchild(mA, B);
    db.addchild(db.addfam(B, W), A);
  }
};

// With the largest limits the loop is met once each way and the load stays
// small.
TEST(Getrls, OwnAncestorIsLeftOutOfTheLoop) {
  OwnLoop o;
  const pafdb& db = o.db;
  const int16_t A = o.A, V = o.V, B = o.B, W = o.W, mA = o.mA;
  pafbuild::tmpdir d;
  std::string out = load(db, d, A, 32767, 32767);
  EXPECT_EQ(order(), (std::vector<int16_t>{A, V, B, B, W, W, V}));
  std::string file = " of file " + d.path + "/paf\\indiv2.dat is his or her own ";
  EXPECT_EQ(count(out, "Person " + std::to_string(A) + file +
                           "descendant; not loaded again as a child\n"),
            1)
      << out;
  EXPECT_EQ(count(out, "Person " + std::to_string(A) + file +
                           "ancestor; not loaded again as a parent\n"),
            1);
  // The father left out, the grandmother is taken as the only parent on file.
  reltyp* v = nth(6);
  EXPECT_EQ(v->gu, 2);
  EXPECT_EQ(v->sp, mA);
  EXPECT_EQ(tiemrf(v)->hu, nullptr);
  EXPECT_EQ(term(v), "grand mother");
  EXPECT_NE(out.find(" 6 relatives read "), std::string::npos);
}

// The parents' marriage is read for the subject, then the father's second,
// then the parents' again for the mother: the reader ends on the parents'.
TEST(Getrls, ReaderEndsOnTheMarriageReadLast) {
  pafdb db;
  int16_t F = db.addindv("Stone", "Fred", 'M');
  int16_t M = db.addindv("Mill", "Mary", 'F');
  int16_t mP = db.addfam(F, M);
  db.addfam(F, db.addindv("Nash", "Nell", 'F'));
  int16_t S = db.addindv("Stone", "Sam", 'M');
  db.addchild(mP, S);
  pafbuild::tmpdir d;
  load(db, d, S, 1, 1);
  EXPECT_EQ(paf.fmrdf->crrc, mP);
  EXPECT_EQ(paf.fmrc.hu, F);
  EXPECT_EQ(paf.fmrc.wif, M);
}

// A loop closed by one kind of link only, children's chains or parents'
// marriages, is still met; the same database without it, opened before,
// gives no fault line.
TEST(Getrls, LoopOfOneKindOfLinkIsMet) {
  struct Case {
    bool chains;          // the loop runs through the children's chains, else through parmarr
    const char* line;     // what the load says of A
  };
  const Case cases[] = {{true, "descendant; not loaded again as a child\n"},
                        {false, "ancestor; not loaded again as a parent\n"}};
  for (const Case& c : cases) {
    for (bool loop : {false, true}) {
      pafdb db;
      int16_t A = db.addindv("Ash", "Al", 'M');
      int16_t V = db.addindv("Vine", "Vi", 'F');
      int16_t B = db.addindv("Ash", "Bo", 'M');
      int16_t W = db.addindv("Wood", "Wyn", 'F');
      int16_t mA = db.addfam(A, V), mB = db.addfam(B, W);
      if (c.chains) {
        db.fam[mA].ch = B;
        if (loop) db.fam[mB].ch = A;
      } else {
        db.indv[A].parmarr = mB;
        if (loop) db.indv[B].parmarr = mA;
      }
      pafbuild::tmpdir d;
      std::string out = c.chains ? load(db, d, A, 0, 32767) : load(db, d, A, 32767, 0);
      EXPECT_EQ(count(out, "Person " + std::to_string(A) + " of file " + d.path +
                               "/paf\\indiv2.dat is his or her own " + c.line),
                loop ? 1 : 0)
          << out;
    }
  }
}

// A quiet load drops its progress (start, every 50th, dup and end lines)
// but still says where the file is at fault; it asks no pause.
TEST(Getrls, QuietLoadKeepsOnlyTheFaultLines) {
  OwnLoop o;
  const int16_t A = o.A;
  pafbuild::tmpdir d;
  o.db.write(d.path);
  pafbuild::openpaf(d.path);
  graph.upmx = graph.dwmx = 32767;
  load_capture ld;
  const int64_t p0 = pauses_asked();
  {
    const ldhush q;
    ldrls(A);
  }
  EXPECT_EQ(pauses_asked(), p0);
  std::string file = " of file " + d.path + "/paf\\indiv2.dat is his or her own ";
  EXPECT_EQ(ld.out, "Person " + std::to_string(A) + file + "descendant; not loaded again as a child\n" +
                        "Person " + std::to_string(A) + file + "ancestor; not loaded again as a parent\n");
  EXPECT_FALSE(graph.sink.quiet);
  const size_t n = ld.out.size();
  ldrls(A);   // no longer quiet
  EXPECT_EQ(ld.out.find("Loading relatives of ASH,Al  \n", n), n) << ld.out;
}

TEST(Ldindv, StartingRecordThatNamesNoPerson) {
  Worked w;
  pafbuild::tmpdir d;
  int16_t past = static_cast<int16_t>(w.db.indv.size());
  for (int16_t rin : {int16_t{0}, int16_t{-3}, past}) {
    load(w.db, d, w.S, 1, 1);   // an earlier load is emptied too
    testing::internal::CaptureStdout();
    EXPECT_EQ(ldindv(rin), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "No person has record number " + std::to_string(rin) +
                       ": the individual file holds records 1 to " + std::to_string(past - 1) +
                       "\n");
    EXPECT_EQ(graph.fsrl, nullptr);
  }
}

TEST(Arena, ExhaustedMemoryThrowsWithTheCapacity) {
  Worked w;
  pafbuild::tmpdir d;
  w.db.write(d.path);
  pafbuild::openpaf(d.path);
  const size_t mx = graph.arena.arnmx;
  graph.arena.arnmx = 300;
  graph.upmx = 1;
  graph.dwmx = 1;
  size_t got = 0;
  try {
    ldindv(w.S);
  } catch (const arnfull& e) {
    got = e.mx;
  }
  graph.arena.arnmx = mx;
  EXPECT_EQ(got, 300u);
  EXPECT_LE(arnused(), 300u);
}

// A load stopped by a full arena has written the duplicate line of every
// further instance it made.
TEST(Arena, FullArenaLeavesNoDuplicateLineUnwritten) {
  pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t Z = db.addindv("Zorn", "Zed", 'M');
  int16_t m = db.addfam(S, 0);
  for (int i = 0; i < 60; ++i) {
    int16_t c = db.addindv("Stone", "Cy", 'F');
    db.addchild(m, c);
    db.addfam(Z, c);
  }
  pafbuild::tmpdir d;
  db.write(d.path);
  pafbuild::openpaf(d.path);
  const size_t mx = graph.arena.arnmx;
  graph.arena.arnmx = 100 * sizeof(reltyp);   // room for about 20 of the 60 spouses
  graph.upmx = 0;
  graph.dwmx = 1;
  load_capture ld;
  EXPECT_THROW(ldindv(S), arnfull);
  graph.arena.arnmx = mx;
  int dups = 0;
  for (const reltyp* r = graph.fsrl; r; r = r->nxr) dups += r->dup;
  EXPECT_GT(dups, 2);
  EXPECT_EQ(count(ld.out, "***dup rin "), dups) << ld.out;
}

std::vector<std::string> bucketnames() {
  std::vector<std::string> v;
  for (reltyp* h : graph.nsrtix)
    for (reltyp* r = h; r; r = r->nxs) v.push_back(nme(r));
  return v;
}

TEST(Srtnms, BucketOrder) {
  pafdb db;
  int16_t S = db.addindv("Smithson", "Al", 'M');
  int16_t m = db.addfam(S, 0);
  std::vector<int16_t> kids = {
      db.addindv("Smith", "john", 'M'), db.addindv("Smith", "John", 'M'),
      db.addindv("De", "Ann", 'F'),     db.addindv("De Witt", "Jan", 'M'),
      db.addindv("", "Nobody", 'F'),    db.addindv("van Dyke", "Vic", 'M'),
      db.addindv("Smith", "Zed", 'M'),  db.addindv("Smith", "John", 'M'),
      db.addindv("Abel", "Ann", 'F'),
  };
  db.person(kids[5]).sname = static_cast<int16_t>(-db.person(kids[5]).sname);
  for (int16_t k : kids) db.addchild(m, k);   // loaded last to first
  pafbuild::tmpdir d;
  load(db, d, S, 0, 1);
  srtnms();
  EXPECT_EQ(bucketnames(), (std::vector<std::string>{
                               ",Nobody  ", "ABEL,Ann  ", "DE WITT,Jan  ", "DE,Ann  ",
                               "SMITH,John  ", "SMITH,John  ", "SMITH,Zed  ", "SMITH,john  ",
                               "SMITHSON,Al  ", "van Dyke,Vic  "}));
  EXPECT_EQ(graph.nsrtix[0]->rin, kids[4]);
  EXPECT_EQ(graph.nsrtix[27]->rin, kids[5]);
  // Equal names stand in load order: kids[7] was loaded before kids[1].
  EXPECT_EQ(graph.nsrtix['S' - 64]->rin, kids[7]);
  EXPECT_EQ(graph.nsrtix['S' - 64]->nxs->rin, kids[1]);
}

// Names of 79 characters that differ only in their last character.
TEST(Srtnms, LongNamesAreStoredAndComparedWhole) {
  pafdb db;
  std::string q(19, 'q'), r = std::string(18, 'q') + "r";
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t m = db.addfam(S, 0);
  int16_t b = db.addindv(q, q, 'M', q, q);
  int16_t a = db.addindv(q, q, 'M', q, r);
  db.addchild(m, b);
  db.addchild(m, a);   // youngest: loaded first
  pafbuild::tmpdir d;
  load(db, d, S, 0, 1);
  srtnms();
  std::string pre = std::string(19, 'Q') + "," + q + " " + q + " ";
  EXPECT_EQ(bucketnames(), (std::vector<std::string>{pre + q, pre + r, "STONE,Sam  "}));
}

}  // namespace
}  // namespace kinkit

/*
 * Checks how questions are made, from the starting weights through the two pick lists to the
 * choices on the screen. The list and question tests load a small family, then either let rls2tsl
 * fill pbls() or put hand-made lists there to force one path through the random and ordered fills.
 * Draws are seeded, and the checks compare each question with the entry that selpr left in
 * prpbs->crv. The lists and diag.showqz are global, so a test sets up what it needs before use.
 */
#include "trivia/questions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/names_dates.h"
#include "graph/loader.h"
#include "dialogue/run_parameters.h"
#include "pafbuild.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "relationship/terms.h"
#include "session.h"
#include "trivia/trivia_testing.h"

namespace kinkit {
namespace {

std::string term(const reltyp* r) {
  return dtmrl(r).tx;
}

// Without the early return for close relatives, the weight is 26 - gu * (5 + 2 * gd), where a gd
// below 2 counts as 0, less 4 for a spouse and never under 1. For gu 2 and gd 3 that is 26 - 2 *
// 11 = 4. The last row's product, 32767 * 65539, does not fit in 32 signed bits, so it needs the
// 64-bit arithmetic.
TEST(Chpb4rl, TellingValues) {
  struct tcase {
    int gu, gd, sp, w;
  } cases[] = {
      {0, 0, 0, 2},  {0, 0, -2, 2}, {1, 1, 0, 2},  {1, 0, -2, 2}, {2, 0, 1, 16},
      {3, 0, 1, 11}, {5, 0, 1, 1},  {0, 2, 0, 26}, {0, 9, 0, 26}, {2, 1, 0, 16},
      {1, 2, 0, 17}, {2, 2, 0, 8},  {2, 3, 0, 4},  {3, 2, 0, 1},  {2, 1, -2, 12},
      {2, 2, -2, 4}, {4, 4, 0, 1},  {32767, 32767, 0, 1},
  };
  for (const tcase& c : cases) {
    reltyp r;
    r.gu = static_cast<int16_t>(c.gu);
    r.gd = static_cast<int16_t>(c.gd);
    r.sp = static_cast<int16_t>(c.sp);
    EXPECT_EQ(chpb4rl(&r), c.w) << c.gu << " " << c.gd << " " << c.sp;
  }
}

TEST(Rls2tsl, OneEntryPerRecordAndOnePerTerm) {
  Family f;
  f.load(3, 2);
  rls2tsl();
  EXPECT_EQ(pbls().prpbs->nvals, 18);
  // Seven relatives weigh 2; the other eleven weigh 16, 12, 8 or 4, which makes 134 in all.
  EXPECT_EQ(pbls().prpbs->psum, 14 + 4 * 16 + 2 * 12 + 3 * 8 + 2 * 4);
  std::vector<std::string> v;
  std::map<std::string, std::pair<int, int>> mkpb;
  for (pbvlty* e = pbls().rlpbs->fsv; e; e = e->nxv) {
    v.push_back(static_cast<const char*>(e->rf));
    mkpb[v.back()] = {e->mk, e->pb};
  }
  // Eighteen relatives give fifteen terms, because relatives with the same term share one entry.
  // The list is kept in text order.
  EXPECT_EQ(v, (std::vector<std::string>{"1 cousin", "aunt", "father",
                                          "grand father", "grand mother", "mother", "self", "sister",
                                          "son", "spouse", "spouse:1 cousin", "spouse:aunt",
                                          "spouse:sister", "spouse:uncle", "uncle"}));
  EXPECT_EQ(mkpb["1 cousin"], std::make_pair(3, 8));
  EXPECT_EQ(mkpb["spouse:1 cousin"], std::make_pair(3, 4));
  EXPECT_EQ(mkpb["mother"], std::make_pair(2, 2));
  EXPECT_EQ(mkpb["aunt"], std::make_pair(2, 16));
  EXPECT_EQ(mkpb["spouse:aunt"], std::make_pair(1, 12));
  // Both gu and gd are below 2 here, so the weight is 2 with no spouse deduction; spouse:aunt
  // above gets 26 - 10 - 4 = 12.
  EXPECT_EQ(mkpb["spouse:sister"], std::make_pair(1, 2));
  for (pbvlty* e = pbls().prpbs->fsv; e; e = e->nxv) {
    const reltyp* r = static_cast<const reltyp*>(e->rf);
    EXPECT_EQ(e->mk, r->sex == 'M' ? 1 : 2);
    EXPECT_EQ(e->pb, chpb4rl(r));
    EXPECT_EQ(e->sc, r->gu + r->gd);
  }
}

// Every seed: the right term of the drawn instance at k, the exchange's
// marks, up to six choices, no text twice but the right ones.
TEST(Selpr, SeededQuestions) {
  Family f;
  f.load(3, 2);
  rls2tsl();
  std::set<int> ks;
  bool twopaths = false;
  for (int seed = 1; seed <= 300; ++seed) {
    seed_random(seed);
    question q;
    std::string nme;
    int16_t k = selpr(q, nme);
    // The wrong choices are drawn from rlpbs, so crv of prpbs still points at the relative asked
    // about.
    const reltyp* r = static_cast<const reltyp*>(pbls().prpbs->crv->rf);
    SCOPED_TRACE("seed " + std::to_string(seed) + " " + nme);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, q.qmlne);
    ks.insert(k);
    EXPECT_EQ(nme, getprnm(r->rin));
    EXPECT_EQ(q.ml[k].vl, term(r));
    EXPECT_EQ(q.ml[k].pb, pbls().prpbs->crv->pb);
    // The exchange carries an along with the text: the first right term, put at 1, now sits at k,
    // and the choice from k sits at 1. When k is 1 both checks see the same choice.
    EXPECT_EQ(q.ml[1].an, k);
    EXPECT_EQ(q.ml[k].an, 1);
    // Five is possible because the ordered fill runs only when the random fill stops before place
    // 6.
    EXPECT_GE(q.qmlne, 5);
    EXPECT_LE(q.qmlne, 6);
    std::multiset<std::string> right;
    for (const reltyp* x = r; x; x = x->nxd) right.insert(term(x));
    EXPECT_EQ(q.nans, static_cast<int16_t>(right.size()));
    std::set<std::string> shown;
    for (int i = 1; i <= q.qmlne; ++i) {
      // A repeated text is allowed only when two paths to the person give the same right term;
      // wrong choices must differ from everything before them.
      EXPECT_TRUE(shown.insert(q.ml[i].vl).second || right.count(q.ml[i].vl) > 1) << q.ml[i].vl;
      if (right.count(q.ml[i].vl) == 0) {
        pbvlty* e = pbls().rlpbs->fsv;
        while (e && std::strcmp(static_cast<const char*>(e->rf), q.ml[i].vl) != 0) e = e->nxv;
        ASSERT_NE(e, nullptr) << q.ml[i].vl;
        EXPECT_EQ(q.ml[i].pb, e->pb);
      }
    }
    for (const std::string& t : right) EXPECT_EQ(shown.count(t), 1u) << t;
    // Only the first instance has the whole nxd chain ahead of it, so only there are both of his
    // terms collected.
    if (r->rin == f.Q && r->dup == 0) {
      twopaths = true;
      EXPECT_EQ(right, (std::multiset<std::string>{"1 cousin", "spouse:1 cousin"}));
    }
  }
  EXPECT_EQ(ks, (std::set<int>{1, 2, 3, 4, 5, 6}));
  // Guards against the two-path check above passing merely because no seed drew that instance.
  EXPECT_TRUE(twopaths);
}

// A term list of two terms that both meet a man's mask gives two choices,
// whether the second comes from the random fill or after five draws of the
// right term from the ordered fill.
TEST(Selpr, TwoTermsTwoChoices) {
  Family f;
  f.load(0, 1);
  reltyp* carl = graph.fsrl;
  while (carl && term(carl) != "son") carl = carl->nxr;
  ASSERT_NE(carl, nullptr);
  // With weight 1 the random fill soon finds the cousin term. With 32000 its odds are 1 in 32001 a
  // draw, so five repeats of "son" are all but certain and the ordered fill has to supply it.
  for (int16_t sonw : {1, 32000}) {
    pbls().prpbs = bgnpbls();
    xtnpbls(pbls().prpbs, carl, 1, 26, 1);
    pbls().rlpbs = bgnpbls();
    xtnunq(pbls().rlpbs, "son", 1, sonw, 0);
    xtnunq(pbls().rlpbs, "1 cousin", 3, 1, 0);
    for (int seed = 1; seed <= 20; ++seed) {
      seed_random(seed);
      question q;
      std::string nme;
      int16_t k = selpr(q, nme);
      ASSERT_EQ(q.qmlne, 2);
      EXPECT_STREQ(q.ml[k].vl, "son");
      // k is 1 or 2, so 3 - k is the other place.
      EXPECT_STREQ(q.ml[3 - k].vl, "1 cousin");
    }
  }
  // A masked draw that never meets the mask ends the random fill.
  pbls().rlpbs = bgnpbls();
  // Both terms are marked female and the man's mask is 1, so no random draw fits. The ordered fill
  // passes mask 0, which takes either sex, and adds both to "son" for three choices.
  xtnunq(pbls().rlpbs, "daughther", 2, 10, 0);
  xtnunq(pbls().rlpbs, "mother", 2, 10, 0);
  question q;
  std::string nme;
  int16_t k = selpr(q, nme);
  EXPECT_EQ(q.qmlne, 3);
  EXPECT_STREQ(q.ml[k].vl, "son");
  EXPECT_EQ(pbls().prpbs->nvals, 1);

  // A term too long for a choice is cut to 39 characters.
  pbls().rlpbs = bgnpbls();
  const std::string longterm = "spouse:" + std::string(40, '9') + "great grand son";
  xtnunq(pbls().rlpbs, longterm.c_str(), 1, 10, 0);
  k = selpr(q, nme);
  ASSERT_EQ(q.qmlne, 2);
  // The cut falls inside the digits: "spouse:" and 32 nines remain.
  EXPECT_EQ(q.ml[3 - k].vl, longterm.substr(0, 39));
}

TEST(Dspmcl, ChoicesFromTheCursorRow) {
  start_dialogue("");
  diag.showqz = 1;
  window(1, 2, 80, 24);
  question q;
  std::snprintf(q.ml[1].vl, sizeof q.ml[1].vl, "son");
  std::snprintf(q.ml[2].vl, sizeof q.ml[2].vl, "%s", "spouse:2great grand daughther");
  q.ml[1].pb = 26;
  q.ml[2].pb = 3;
  q.qmlne = 2;
  // Row 14 of a window that starts at row 2 is screen row 15.
  gotoxy(5, 14);
  dspmcl(q);
  EXPECT_EQ(screen_row(15).substr(0, 33), "   1: son                  (26)  ");
  // Padding to 20 columns does not cut: this 29-character term pushes its weight to the right.
  EXPECT_EQ(screen_row(16).substr(0, 41), "   2: spouse:2great grand daughther (3)  ");
  EXPECT_EQ(screen_row(17), std::string(80, ' '));
  EXPECT_EQ(screen_row(18).substr(0, 20), "   9: Don't know.   ");
  EXPECT_EQ(screen_row(19).substr(0, 12), "   0. QUIT  ");
  // The flag is global and would add weights to the screens of later tests.
  diag.showqz = 0;
}

}  // namespace
}  // namespace kinkit

#include "trivia/game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "database/names_dates.h"
#include "load_capture.h"
#include "picklists/picklist.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "relationship/terms.h"
#include "trivia/questions.h"
#include "trivia/trivia_testing.h"

namespace kinkit {
namespace {

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(Scrans, WorkedCases) {
  struct tcase {
    int16_t w, s, n;
    int32_t att, won;
    int16_t nw;
    int dnvals;
  } cases[] = {
      {16, 3, 2, 9, 6, 4, 0},     // second try
      {16, 2, 5, 6, -2, 10, 0},   // three wrong answers
      {7, 1, 4, 3, 0, 3, 0},      // don't know: half, rounded down
      {26, 2, 1, 6, 6, 3, 0},     // first try
      {3, 2, 1, 6, 6, 0, -1},     // out of the game
      {2, 0, 3, 0, 0, 0, -1},     // the subject's close family scores nothing
  };
  for (const tcase& c : cases) {
    pbls().prpbs = bgnpbls();
    xtnpbls(pbls().prpbs, nullptr, 1, 5, 1);
    pbvlty* e = xtnpbls(pbls().prpbs, nullptr, 1, c.w, c.s);
    xtnpbls(pbls().prpbs, nullptr, 2, 9, 1);
    pbls().prpbs->crv = e;
    qzscore sc{100, 50};
    scrans(sc, c.n);
    EXPECT_EQ(sc.att, 100 + c.att) << c.w << " " << c.n;
    EXPECT_EQ(sc.won, 50 + c.won) << c.w << " " << c.n;
    EXPECT_EQ(e->pb, c.nw);
    EXPECT_EQ(pbls().prpbs->psum, 14 + c.nw);
    EXPECT_EQ(pbls().prpbs->nvals, 3 + c.dnvals);
  }
  EXPECT_EQ(scrpct({9, 6}), 67);
  EXPECT_EQ(scrpct({0, 0}), 0);
  EXPECT_EQ(scrpct({3, 3}), 100);
}

TEST(Dspscr, ScoreLineOnRowTwentyFive) {
  start_dialogue("");
  textmode(3);
  dspscr({9, 6});
  std::string row = screen_row(25);
  EXPECT_EQ(row.substr(0, 24), std::string(24, ' '));
  EXPECT_EQ(row.substr(24), " points attempted 9  won 6 per cent   67" + std::string(16, ' '));
  EXPECT_EQ(screen_bg(25, 25), 4);
  EXPECT_EQ(screen_fg(25, 25), 14);
  EXPECT_EQ(screen_bg(24, 25), 0);
  EXPECT_EQ(screen_bg(65, 25), 0);   // the rest of the row is not cleared
}

// Answer lines, the result, and what the question's window shows after them.
// Choices as bldqml leaves them: right terms at 1..r, then the exchange of
// choice 1 with choice k.
question choices(int16_t r, int16_t shown, int16_t k) {
  question q;
  q.nans = r;
  q.qmlne = shown;
  for (int16_t i = 1; i <= shown; ++i) q.ml[i].an = i;
  std::swap(q.ml[1], q.ml[k]);
  return q;
}

TEST(Chkans, TriesAndResults) {
  const question q = choices(1, 6, 2);
  struct tcase {
    const char* in;
    int16_t res;
    bool tryagain;     // "no, try again" under the answer
    bool revealed;     // the right number shown
  } cases[] = {
      {"2\n", 1, false, false},
      {"1\n2\n", 2, true, false},
      {"x\n\n  +2 tail\n", 3, true, false},   // lines with no number are wrong
      {"9\n\n", 4, false, true},
      {"1\n3\n4\n\n", 5, true, true},
      {"1\n-9\n9\n\n", 4, true, true},
      {"0\n", 0, false, false},
      {"7\n0\n", 0, true, false},
      {"", 0, false, false},                   // input ended: as a quit
  };
  for (const tcase& c : cases) {
    start_dialogue(*c.in ? std::string(c.in) + "next\n" : "");
    textmode(3);
    window(1, 2, 80, 24);
    EXPECT_EQ(chkans(q, 2), c.res) << c.in;
    EXPECT_EQ(screen_row(14).substr(0, 17), c.tryagain ? "   no, try again " : std::string(17, ' '))
        << c.in;
    EXPECT_EQ(screen_row(13).substr(0, 47),
              c.revealed ? "        the amswer is 2 hit any key to continue" : std::string(47, ' '))
        << c.in;
    std::string rest;
    if (*c.in) {
      EXPECT_TRUE(read_line(rest)) << c.in;
      EXPECT_EQ(rest, "next") << c.in;
    }
  }
}

// A person reached two ways has two right terms: either counts as the first.
TEST(Chkans, EveryRightTermShownIsRight) {
  const struct {
    int16_t r, k;      // right terms; where the first was put
    const char* in;
    int16_t res;
  } cases[] = {
      {2, 4, "4\n", 1}, {2, 4, "2\n", 1}, {2, 4, "1\n2\n", 2}, {2, 4, "3\n5\n4\n", 3},
      {2, 4, "1\n3\n5\n\n", 5}, {3, 2, "1\n", 1}, {3, 2, "3\n", 1}, {3, 2, "4\n2\n", 2},
      {1, 3, "1\n3\n", 2},
  };
  for (const auto& c : cases) {
    const question q = choices(c.r, 6, c.k);
    start_dialogue(std::string(c.in) + "next\n");
    textmode(3);
    window(1, 2, 80, 24);
    EXPECT_EQ(chkans(q, c.k), c.res) << c.r << ' ' << c.k << ' ' << c.in;
    std::string rest;
    EXPECT_TRUE(read_line(rest));
    EXPECT_EQ(rest, "next") << c.in;
  }
}

// Drawing Quentin's later instance collects only its term; his earlier
// instance's term, come back as a wrong-term draw, is true too and counts
// as right at once. A term true of neither instance stays wrong.
TEST(Chkans, TermOfAnEarlierInstanceIsRight) {
  Family f;
  f.load(3, 2);
  rls2tsl();
  const reltyp* later = nullptr;
  for (const reltyp* r = graph.fsrl; r; r = r->nxr)
    if (r->rin == f.Q && r->dup) later = r;
  ASSERT_NE(later, nullptr);
  pbhdtyp* pr = pbls().prpbs;  // only the later instance left in play
  for (pbvlty* e = pr->fsv; e; e = e->nxv) {
    if (e->rf != later)
      e->pb = 0;
    else
      pr->psum = e->pb;
  }
  pr->nvals = 1;
  seed_random(1);
  std::string nme;
  question q;
  const int16_t k = selpr(q, nme);
  ASSERT_EQ(q.nans, 1);
  ASSERT_GE(q.qmlne, 3);
  const std::string earlier = dtmrl(later->nxs).tx;
  ASSERT_NE(earlier, dtmrl(later).tx);
  int16_t j = 0, other = 0;
  for (int16_t i = 1; i <= q.qmlne; ++i)
    if (i != k && q.ml[i].vl == earlier) j = i;
  if (j == 0) {  // not drawn this time: put it where a draw would
    j = k == 1 ? 2 : 1;
    std::snprintf(q.ml[j].vl, sizeof q.ml[j].vl, "%s", earlier.c_str());
  }
  for (int16_t i = 1; i <= q.qmlne && other == 0; ++i)
    if (i != k && i != j) other = i;
  textmode(3);
  window(1, 2, 80, 24);
  start_dialogue(std::to_string(j) + "\n0\n");
  EXPECT_EQ(chkans(q, k), 1) << "choice " << j << ": " << earlier;
  start_dialogue(std::to_string(other) + "\n0\n");
  EXPECT_EQ(chkans(q, k), 0) << "choice " << other << ": " << q.ml[other].vl;
}

bool isform(const std::string& row, const std::string& name) {
  for (const char* f : {"What relation to you is %s?", "%s is your ?", "How is %s related to you ?",
                        "Who is %s, your____?"}) {
    std::string q = f;
    q.replace(q.find("%s"), 2, name);
    if (row.compare(4, q.size(), q) == 0 && row.substr(4 + q.size()) == std::string(76 - q.size(), ' '))
      return true;
  }
  return false;
}

TEST(Quiz, FirstQuestionAndQuit) {
  Family f;
  start_dialogue(std::to_string(f.S) + " 3 2\n0\n");
  seed_random(4);
  testing::internal::CaptureStdout();
  quiz();
  testing::internal::GetCapturedStdout();
  const reltyp* r = static_cast<const reltyp*>(pbls().prpbs->crv->rf);
  EXPECT_TRUE(isform(screen_row(10), getprnm(r->rin))) << screen_row(10);
  EXPECT_EQ(screen_fg(5, 10), 2);
  EXPECT_EQ(screen_bg(5, 10), 0);
  // The choices from row 15 on, numbered: terms of the term list, one of
  // them the term of the relative asked about.
  int n = 0;
  bool right = false;
  for (; n < 6; ++n) {
    const std::string row = screen_row(15 + n), num = "   " + std::to_string(n + 1) + ": ";
    if (row.compare(0, 6, num) != 0) break;
    std::string t = row.substr(6);
    t.erase(t.find_last_not_of(' ') + 1);
    EXPECT_EQ(row.substr(0, 26), num + text_padr(t, 20));
    const pbvlty* e = pbls().rlpbs->fsv;
    while (e && static_cast<const char*>(e->rf) != t) e = e->nxv;
    EXPECT_NE(e, nullptr) << t;
    right = right || t == dtmrl(r).tx;
  }
  EXPECT_GE(n, 2);
  EXPECT_TRUE(right);
  EXPECT_EQ(screen_row(15 + n).substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(screen_row(16 + n).substr(0, 17), "   9: Don't know.");
  EXPECT_EQ(screen_row(17 + n).substr(0, 11), "   0. QUIT ");
  EXPECT_EQ(screen_row(25), std::string(80, ' '));   // no score line
  EXPECT_EQ(pbls().prpbs->crv->pb, chpb4rl(r));
}

// A whole seeded game answered "1" every time: it ends in the win, every
// relative out of play, the score line consistent.
TEST(Quiz, WholeGameEndsInTheWin) {
  Family f;
  start_dialogue(std::to_string(f.S) + " 3 2\n" + repeat("1\n", 1000));
  seed_random(11);
  load_capture ld;
  quiz();
  EXPECT_EQ(ld.out.find("Loading relatives of STONE,Sam"), 0u) << ld.out;
  EXPECT_EQ(pbls().prpbs->nvals, 0);
  EXPECT_EQ(pbls().prpbs->psum, 0);
  for (pbvlty* e = pbls().prpbs->fsv; e; e = e->nxv) EXPECT_EQ(e->pb, 0);

  const std::string win = "Congratulations you win. Hit any key to return to main menu.";
  EXPECT_EQ(screen_row(12), std::string(9, ' ') + win + std::string(71 - win.size(), ' '));
  EXPECT_EQ(screen_fg(10, 12), 14);
  EXPECT_EQ(screen_bg(10, 12), 4);
  EXPECT_EQ(screen_bg(9, 12), 0);
  EXPECT_EQ(screen_row(1), std::string(80, ' '));

  long att = -1, won = -1;
  int pct = -1;
  std::string score = screen_row(25);
  EXPECT_EQ(score.substr(0, 24), std::string(24, ' '));
  ASSERT_EQ(std::sscanf(score.c_str() + 24, " points attempted %ld  won %ld per cent %d", &att, &won, &pct), 3)
      << score;
  EXPECT_GT(att, 0);
  EXPECT_EQ(pct, (won * 100 + att / 2) / att);
  EXPECT_EQ(screen_bg(25, 25), 4);
  EXPECT_EQ(screen_fg(25, 25), 14);
  std::string line;
  EXPECT_TRUE(read_line(line));   // not every answer was taken
}

TEST(Quiz, TooFewRelatives) {
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  db.addindv("Stone", "Sam", 'M');
  db.write(d.path);
  pafbuild::openpaf(d.path);
  start_dialogue("1 3 1\n");
  testing::internal::CaptureStdout();
  quiz();
  std::string out = testing::internal::GetCapturedStdout();
  const std::string msg = "Too few relatives with which to play family Trivia. Hit any key to continue.";
  ASSERT_GE(out.size(), msg.size());
  EXPECT_EQ(out.substr(out.size() - msg.size()), msg) << out;
}

// Task 4 in the program: every answer "9" halves a weight, so the game asks
// a known number of questions, then wins and returns to the menu.
TEST(Quiz, TaskFourInTheProgram) {
  Family f;
  f.load(3, 2);
  int questions = 0;
  for (const reltyp* r = graph.fsrl; r; r = r->nxr)
    for (int w = chpb4rl(r); w > 0; w /= 2) ++questions;
  EXPECT_EQ(questions, 60);
  std::string script = "4 " + std::to_string(f.S) + " 3 2\n" + repeat("9\n\n", questions) + "0\n";
  session_result res = run_kinkit(script, f.d.path, {"KINKIT_SEED=3"});
  EXPECT_EQ(res.status, 0);
  size_t p = res.out.find("Congratulations you win. Hit any key to return to main menu.");
  ASSERT_NE(p, std::string::npos) << res.out;
  EXPECT_NE(res.out.find("ENTER SELECTION:", p), std::string::npos);
  EXPECT_NE(res.out.find(" points attempted "), std::string::npos);
  EXPECT_NE(res.out.find("    the amswer is "), std::string::npos);
}

}  // namespace
}  // namespace kinkit

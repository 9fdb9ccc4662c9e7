/*
 * Checks the task loop, the switch words of task 10, the clock seed and whole program runs. Most
 * tests queue typed lines with start_dialogue, call dotask once for each expected task and then
 * look at the returned number, the screen or the token queue. Tokens left on a line carry over to
 * the next dotask, so the order of the calls is part of what is tested. Cases that end the process
 * use a death test or run_kinkit.
 */
#include "shell/kinkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <unistd.h>

#include "graph/arena.h"
#include "pafbuild.h"
#include "platform/platform.h"
#include "session.h"
#include "trivia/trivia_testing.h"
#include "platform/diagnostics.h"
#include "dialogue/prompts.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {
namespace {

// Columns count from 1 as on the screen, while substr counts from 0.
std::string at(int col, int row, std::size_t n) {
  return screen_row(row).substr(static_cast<std::size_t>(col - 1), n);
}

TEST(TaskLoop, InvalidTasksAreReportedAndWhatIsPendingDiscarded) {
  // The menu takes one number token and yields -99 for anything else: the minus of "-3" is a token
  // of its own, and '1' in quotes is a literal. 65549 is 65536 + 13, so its low 16 bits name task
  // 13.
  const std::pair<const char*, int> cases[] = {
      {"13 1 2", 13}, {"12", 12},     {"12 0", 12},   {"32767", 32767},
      {"-3", -99},    {"", -99},     {"abc 1", -99}, {"'1'", -99}, {"65549", 13},
  };
  for (const auto& [answer, task] : cases) {
    start_dialogue(std::string(answer) + "\n0\n");
    EXPECT_EQ(dotask(), task) << answer;
    std::string msg = std::to_string(task) + " is not a valid task";
    EXPECT_EQ(at(5, 21, msg.size() + 1), msg + " ") << answer;
    EXPECT_EQ(at(1, 21, 4), "    ");
    EXPECT_EQ(screen_fg(5, 21), 0);
    EXPECT_EQ(screen_bg(5, 21), 5);
    // One past the end-of-line token means nothing is pending. Without that, the 0 of "12 0" would
    // answer the next menu in place of the fresh line.
    EXPECT_EQ(tokens.itk, tokens.ntk + 1) << answer;
    // The menu is shown again and reads a fresh line.
    EXPECT_EQ(dotask(), 0) << answer;
    EXPECT_EQ(at(20, 22, 18), "ENTER SELECTION:  ");
  }
}

TEST(TaskLoop, TaskZeroEndsTheLoop) {
  // 65536 has zero low bits and so is task 0; the words after "0" are not looked at.
  for (const char* answer : {"0\n", "65536\n", "0 6 6\n"}) {
    start_dialogue(answer);
    EXPECT_EQ(dotask(), 0) << answer;
    EXPECT_EQ(screen_row(21), std::string(80, ' ')) << answer;
  }
}

TEST(TaskLoop, EndOfInputEndsAsTaskZeroDoes) {
  start_dialogue("");
  EXPECT_EQ(dotask(), 0);
  EXPECT_EQ(screen_row(21), std::string(80, ' '));
  // A last line without its newline is still answered first.
  start_dialogue("10 x");
  // Task 10 stops at x without taking it. The next pass finds x before the end-of-line token and
  // reports it, which moves itk past the queue; only then does the ended input count as task 0.
  EXPECT_EQ(dotask(), 10);
  EXPECT_EQ(dotask(), -99);  // x was pending
  EXPECT_EQ(dotask(), 0);
  // A word left pending by a prompt that met the end is still reported.
  start_dialogue("x");
  ASSERT_EQ(rdandpr(), 1);
  // A failed read leaves the queue as it was, so x is still the next token.
  ASSERT_EQ(rdandpr(), 0);
  EXPECT_EQ(dotask(), -99);
  EXPECT_EQ(at(5, 21, 23), "-99 is not a valid task");
  EXPECT_EQ(dotask(), 0);
}

// The five switches as one value, so that a case can compare them together; a failure prints them
// as five digits in this order.
struct switches {
  int16_t inp, men, dup, qz, wdf;
  bool operator==(const switches&) const = default;
};
std::ostream& operator<<(std::ostream& o, const switches& s) {
  return o << s.inp << s.men << s.dup << s.qz << s.wdf;
}
switches now() { return {diag.showinp, diag.showmen, diag.showdup, diag.showqz, diag.showwdf}; }

// A load that fills the arena ends the program: the arena's message, the
// abnormal stop, status 3.
TEST(TaskLoop, FullArenaEndsWithStatusThree) {
  pafbuild::pafdb db;
  int16_t S = db.addindv("Stone", "Sam", 'M');
  int16_t m = db.addfam(S, db.addindv("Wood", "Wilma", 'F'));
  for (const char* k : {"Abe", "Bea", "Cy", "Di"}) db.addchild(m, db.addindv("Stone", k, 'M'));
  pafbuild::tmpdir d;
  db.write(d.path);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        pafbuild::openpaf(d.path);
        graph.arena.arnmx = 300;
        start_dialogue("3 1 1 1\n0\n");
        dotask();
      },
      testing::ExitedWithCode(3),
      "Out of memory: the relatives need more than 300 bytes\nAbnormal program termination\n$");
}

// "on" and "off" act on the words after them: in "wdf off" the switch is set to 1 before off is
// read. Matching respects case, so "Off" ends the command and the qz behind it has no effect.
TEST(Task10, SwitchWords) {
  const struct {
    const char* line;
    switches before, after;
  } cases[] = {
      {"10 qz", {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}},
      {"10 off inp qz", {1, 0, 0, 1, 0}, {0, 0, 0, 0, 0}},
      {"10 wdf off", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 1}},
      {"10 men dup off wdf on inp", {0, 0, 0, 0, 1}, {1, 1, 1, 0, 0}},
      {"10 inp Off qz", {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {"10 on", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    start_dialogue(std::string(c.line) + "\n");
    diag.showinp = c.before.inp, diag.showmen = c.before.men, diag.showdup = c.before.dup;
    diag.showqz = c.before.qz, diag.showwdf = c.before.wdf;
    EXPECT_EQ(dotask(), 10) << c.line;
    EXPECT_EQ(now(), c.after) << c.line;
  }
}

// The 2 that ends the switch words is still pending, so getpms returns it without asking.
TEST(Task10, AStoppingTokenAnswersTheMenu) {
  start_dialogue("10 inp 2\n");
  EXPECT_EQ(dotask(), 10);
  EXPECT_EQ(diag.showinp, 1);
  EXPECT_EQ(getpms(), 2);
  EXPECT_EQ(screen_row(10), std::string(80, ' '));  // no menu shown
  // Anything else is reported as -99.
  start_dialogue("10 qz Off\n0\n");
  EXPECT_EQ(dotask(), 10);
  EXPECT_EQ(dotask(), -99);
  EXPECT_EQ(dotask(), 0);
}

TEST(Task10, PromptStandsAloneAtRow10) {
  start_dialogue("10\nqz\n");
  EXPECT_EQ(dotask(), 10);
  EXPECT_EQ(diag.showqz, 1);
  EXPECT_EQ(at(20, 10, 46), "Set debug switches on/off inp men dup qz wdf  ");
  for (int r = 11; r <= 25; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' ')) << r;
  // The prompt has 44 characters from column 20, so it ends in column 63; one blank follows and
  // the cursor waits in 65.
  EXPECT_EQ(cursor_col(), 65);
  EXPECT_EQ(cursor_row(), 10);
}

// A game whose pick list finds the arena full ends with the list's message
// and the abnormal stop, as exhausted memory does.
TEST(TaskLoop, GameOutOfMemoryStopsWithStatusThree) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        Family f;
        f.load(3, 2);
        graph.arena.arnmx = arnused();   // the same load again leaves no room after it
        start_dialogue("4 " + std::to_string(f.S) + " 3 2\n");
        dotask();
      },
      testing::ExitedWithCode(3), "(^|\n)Ran out of menory in bgnpbls\nAbnormal program termination\n$");
}

// From 32768 on the 16-bit value is negative and the remainder keeps its sign: 40000 becomes
// -25536, which is -25 * 997 - 611.
TEST(StartUp, ClockSeed) {
  const std::pair<int64_t, int> cases[] = {
      {0, 0},          {996, 996}, {997, 0},         {32767, 863},      {32768, -864},
      {65535, -1},     {65536 + 998, 1}, {40000, -611},
      {0x6947cccc, -147},
  };
  for (auto [secs, seed] : cases) EXPECT_EQ(clock_seed(secs), seed) << secs;
}

std::string menu_block() {
  std::string s;
  for (const char* j : jobs) s += std::string(j) + " \n";
  return s + "ENTER SELECTION:  \n";
}

TEST(Program, PlainOutputOfAShortSession) {
  session_result r = run_kinkit("13\n0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, menu_block() + "13 is not a valid task\n" + menu_block());
}

TEST(Program, EndsWithStatusZero) {
  // Inputs without a 0 must end the program too, through the end of input. The missing escape
  // character shows that no terminal control codes reach redirected output.
  for (const char* input : {"", "0", "65536\n", "10 qz\n0\n", "\n\n", "x5\n"}) {
    session_result r = run_kinkit(input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_EQ(r.out.find('\033'), std::string::npos) << input;
  }
}

TEST(Program, OverlongLineIsCut) {
  session_result r = run_kinkit(std::string(300, '7') + "\n0\n");
  EXPECT_EQ(r.status, 0);
  // 79 sevens keep their low 16 bits.
  int16_t v = 0;
  for (int i = 0; i < 79; ++i) v = static_cast<int16_t>((static_cast<uint16_t>(v) * 10u + 7u) & 0xffffu);
  EXPECT_NE(r.out.find(std::to_string(v) + " is not a valid task\n"), std::string::npos) << r.out;
  // A second message would mean that the characters cut off were read as another line.
  EXPECT_EQ(r.out.find("not a valid task", r.out.find("not a valid task") + 1), std::string::npos);
}

}  // namespace
}  // namespace kinkit

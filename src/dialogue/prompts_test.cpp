/*
 * Feeds scripted input lines to the prompt functions and checks the returned number, the text on
 * the 80 by 25 screen and the cursor position. Input passes through the global token queue: a
 * prompt draws and reads a line only when that queue is spent, so the calls inside a test depend
 * on their order. Each test begins with start_dialogue to set its own input.
 */
#include "dialogue/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "session.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {
namespace {

const char* const two[2] = {"Screen", "Disk"};
const char* const one[1] = {"ENTER FILE NAME"};

// The text standing on a row from a column on.
std::string at(int col, int row, std::size_t n) {
  // Columns count from 1 and string indexes from 0, so column 20 is index 19.
  return screen_row(row).substr(static_cast<std::size_t>(col - 1), n);
}

bool blank_screen() {
  for (int r = 1; r <= 25; ++r)
    if (screen_row(r) != std::string(80, ' ')) return false;
  return true;
}

TEST(TaskMenu, StandsAtItsPlacesInItsColours) {
  start_dialogue("\n");
  EXPECT_EQ(getpms(), -99);
  const char* const lines[10] = {
      "1.Prepare Descendant Worksheets",    "2.List Descendants",
      "3.List Relatines Alphabetically",    "4.Play Family Trivia",
      "5.Build word find puzzles",          "6.Show how two persons are related",
      "7.List Ancestors",                   "8.Draw family charts",
      "9.Change printing specifications",   "0.Exit",
  };
  for (int j = 0; j < 10; ++j) {
    // dspsel prints one blank after each line; the second blank in the comparison shows that
    // nothing else follows.
    std::string want = std::string(lines[j]) + " ";
    EXPECT_EQ(at(20, 10 + j, want.size() + 1), want + " ") << "row " << 10 + j;
    EXPECT_EQ(at(1, 10 + j, 19), std::string(19, ' '));
  }
  EXPECT_EQ(screen_row(20), std::string(80, ' '));
  EXPECT_EQ(screen_row(21), std::string(80, ' '));
  // The row is n + 12, so 10 lines give 22; the 18 characters from column 20 leave the cursor at
  // 38.
  EXPECT_EQ(at(20, 22, 19), "ENTER SELECTION:   ");
  // The answer is typed behind the selection line.
  EXPECT_EQ(cursor_col(), 38);
  EXPECT_EQ(cursor_row(), 22);
  // Magenta everywhere, black text.
  for (auto [c, r] : {std::pair{1, 1}, {20, 10}, {80, 25}, {30, 19}}) {
    EXPECT_EQ(screen_bg(c, r), 5) << c << "," << r;
    EXPECT_EQ(screen_fg(c, r), 0) << c << "," << r;
  }
}

TEST(Prompts, TypeAheadAnswersSeveralPromptsWithoutShowingThem) {
  start_dialogue("3 125 2 1\n");
  EXPECT_EQ(getpms(), 3);
  EXPECT_EQ(at(20, 10, 17), "1.Prepare Descend");
  clrscr();
  EXPECT_EQ(geti(0, "Enter record number"), 125);
  EXPECT_EQ(solint(-1, 3, one), 2);
  // dspsel takes no token, so the 1 is still pending for the geti below; had it been used up, geti
  // would have drawn its prompt and failed the blank check.
  EXPECT_EQ(dspsel(2, two), 1);
  EXPECT_EQ(geti(1, "Descendant generations"), 1);
  EXPECT_TRUE(blank_screen());
  // Nothing pending now: the next prompt is shown and reads the (ended) input.
  EXPECT_EQ(geti(7, "Next"), 7);
  EXPECT_EQ(at(10, 10, 17), "Next default=7   ");
  EXPECT_EQ(cursor_col(), 26);
  EXPECT_EQ(cursor_row(), 10);
}

TEST(Prompts, GetiDropsAPendingWord) {
  start_dialogue("4 x\n9\n");
  EXPECT_EQ(getpms(), 4);
  // intk refuses x, so geti asks, and the line it reads replaces the queue.
  EXPECT_EQ(geti(3, "Ancestral generations"), 9);
  EXPECT_EQ(at(10, 10, 34), "Ancestral generations default=3   ");
  EXPECT_EQ(tokens.itk, tokens.ntk);
}

TEST(Prompts, SolintKeepsAPendingWord) {
  start_dialogue("4 x\n9\n");
  EXPECT_EQ(getpms(), 4);
  clrscr();
  // The pending x keeps the menu from being drawn, and intk leaves it in place when it finds no
  // number.
  EXPECT_EQ(solint(2, 3, two), 3);
  EXPECT_EQ(dspsel(-1, one), 1);
  EXPECT_TRUE(blank_screen());
  EXPECT_EQ(tkv("x"), 1);
  // The word gone, the menu is shown and the next line read.
  EXPECT_EQ(solint(2, 3, two), 9);
  EXPECT_EQ(at(20, 10, 7), "Screen ");
  EXPECT_EQ(at(20, 11, 5), "Disk ");
  EXPECT_EQ(at(20, 14, 18), "ENTER SELECTION:  ");
}

TEST(Prompts, NegativeCountShowsLinesOnlyAndLeavesTheCursorBehindThem) {
  start_dialogue("out.lst\n");
  EXPECT_EQ(dspsel(-1, one), 1);
  EXPECT_EQ(at(20, 10, 16), "ENTER FILE NAME ");
  // Column 20 plus the 15 characters and their blank gives 36.
  EXPECT_EQ(cursor_col(), 36);
  EXPECT_EQ(cursor_row(), 10);
  for (int r = 11; r <= 25; ++r) EXPECT_EQ(screen_row(r), std::string(80, ' '));
  char v[linesz];
  EXPECT_EQ(tkv("out"), 1);
  EXPECT_EQ(tkt(tkdm, v), 1);
}

TEST(Prompts, EndOfInputGivesTheDefaults) {
  start_dialogue("");
  EXPECT_EQ(dspsel(2, two), 0);
  // A 0 from dspsel makes solint return its default without trying intk.
  EXPECT_EQ(solint(2, 4, two), 4);
  EXPECT_EQ(geti(-5, "Number"), -5);
  EXPECT_TRUE(input_ended());
}

TEST(Prompts, AnAnswerThatIsNoNumberGivesTheDefault) {
  start_dialogue("many\nx 12\n");
  EXPECT_EQ(geti(2, "How many"), 2);
  EXPECT_EQ(solint(-1, 6, one), 6);  // "many" is pending: nothing shown, kept
  EXPECT_EQ(tkv("many"), 1);
  EXPECT_EQ(geti(2, "How many"), 2);  // the first token must be the number
  EXPECT_EQ(tkv("x"), 1);
  int16_t j = 0;
  EXPECT_EQ(intk(&j), 1);
  EXPECT_EQ(j, 12);
}

}  // namespace
}  // namespace kinkit

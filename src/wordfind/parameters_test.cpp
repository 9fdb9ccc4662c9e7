/*
 * Feeds typed answers to izwfnd and compares the parameters it leaves in `puzzle`, the words it
 * leaves unread and the screen it ends on.
 */
#include "wordfind/parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "session.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {
namespace {

struct params {
  int16_t rows, cols, names, tries, charts;
  bool operator==(const params&) const = default;
};
std::ostream& operator<<(std::ostream& o, const params& p) {
  return o << p.rows << " " << p.cols << " " << p.names << " " << p.tries << " " << p.charts;
}
params now() { return {puzzle.yb, puzzle.xb, puzzle.n2do, puzzle.n2try, puzzle.npss}; }
// The parameters outlive a dialogue, so each case must begin from the start-up values.
void startup() { puzzle.yb = puzzle.xb = puzzle.n2do = 25, puzzle.n2try = 40, puzzle.npss = 1; }

TEST(WordFindParameters, Dialogue) {
  // Empty answers take the defaults: 35 rows, columns and names following the rows, and 35 * 3 / 2
  // = 52 tries. Numbers out of range go to the nearest limit, as 500 rows to 120 and 0 columns to
  // 1.
  const struct {
    const char* input;
    params after;
  } cases[] = {
      {"\n", {25, 25, 25, 40, 1}},
      {"yes\n", {25, 25, 25, 40, 1}},
      {"n 30\n", {25, 25, 25, 40, 1}},
      {"", {25, 25, 25, 40, 1}},
      {"y\n\n\n\n\n", {35, 35, 35, 52, 1}},
      {"Y 12\n\n\n\n", {12, 12, 12, 18, 1}},
      {"y 10 20 8 2\n", {10, 20, 8, 12, 2}},
      {"y 500 0 300 100\n", {120, 1, 200, 300, 99}},
      {"y 65535 121 0 70000\n", {1, 120, 1, 1, 99}},  // 65535 keeps the bits of -1
  };
  for (const auto& c : cases) {
    startup();
    start_dialogue(c.input);
    izwfnd();
    EXPECT_EQ(now(), c.after) << c.input;
  }
}

TEST(WordFindParameters, AnswersLeftPendingAndTheYellowScreen) {
  startup();
  start_dialogue("y 10 20 8 2 x\n");
  izwfnd();
  EXPECT_EQ(tkv("x"), 1);
  EXPECT_EQ(screen_row(10), std::string(80, ' '));
  EXPECT_EQ(screen_bg(1, 1), 6);
  EXPECT_EQ(screen_bg(80, 25), 6);
  EXPECT_EQ(screen_fg(1, 1), 0);
  // A word that is not y keeps the parameters and stays for the next question.
  start_dialogue("yes 7\n");
  izwfnd();
  // There is no startup() in between, so these are the values set by the first dialogue.
  EXPECT_EQ(now(), (params{10, 20, 8, 12, 2}));
  EXPECT_EQ(tkv("yes"), 1);
}

}  // namespace
}  // namespace kinkit

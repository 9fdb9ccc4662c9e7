/*
 * Checks the line table for grids of several sizes: how many lines each direction gets, where its
 * block starts and how long single lines are. Each test sets xb and yb, clears the grid and only
 * then builds the lines.
 */
#include "wordfind/grid.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "wordfind/placement.h"

namespace kinkit {
namespace {

// The length comes from walking the line, so the call also replaces the segments described before.
int16_t length(int16_t l) {
  dscln(l);
  return puzzle.lnlg;
}

TEST(WordFindLines, DirectionsInOrderAndEveryCellOnceEach) {
  // Diagonals number cols + rows - 1, as the corner starts one line and not two: 20 + 10 - 1 = 29.
  const struct {
    int16_t cols, rows, across, down, diagonal;
  } cases[] = {{25, 25, 25, 25, 49}, {20, 10, 10, 20, 29}, {120, 120, 120, 120, 239}, {1, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    puzzle.xb = c.cols, puzzle.yb = c.rows;
    clrltb();
    mklns();
    EXPECT_EQ(puzzle.nln, c.across + c.down + c.diagonal);
    EXPECT_EQ(puzzle.st[0].fsln, 0);
    EXPECT_EQ(puzzle.st[0].nbln, c.across);
    EXPECT_EQ(puzzle.st[1].fsln, c.across);
    EXPECT_EQ(puzzle.st[1].nbln, c.down);
    EXPECT_EQ(puzzle.st[2].fsln, c.across + c.down);
    EXPECT_EQ(puzzle.st[2].nbln, c.diagonal);
    std::set<std::tuple<int, int, int>> seen;  // direction, x, y
    for (int16_t l = 0; l < puzzle.nln; ++l) {
      for (int p = 0, n = length(l); p < n; ++p) {
        int x, y;
        lncell(l, p, &x, &y);
        EXPECT_TRUE(seen.insert({puzzle.ln[l].sp, x, y}).second) << l;
      }
    }
    // Three directions each cover the grid once, so 20 by 10 gives 600 entries.
    EXPECT_EQ(seen.size(), 3u * c.cols * c.rows);
  }
}

TEST(WordFindLines, TenRowsByTwentyColumns) {
  puzzle.xb = 20, puzzle.yb = 10;
  clrltb();
  mklns();
  EXPECT_EQ(puzzle.ln[9].fy, 9);
  EXPECT_EQ(length(9), 20);         // across, the last row
  EXPECT_EQ(puzzle.ln[29].fx, 19);  // down, column 19
  EXPECT_EQ(length(29), 10);
  EXPECT_EQ(puzzle.ln[39].fy, 9);  // diagonal from (0, 9)
  EXPECT_EQ(length(39), 1);
  EXPECT_EQ(length(30), 10);        // diagonal from (0, 0)
  EXPECT_EQ(puzzle.ln[40].fx, 1);   // from (1, 0)
  EXPECT_EQ(length(58), 1);         // from (19, 0)
  EXPECT_EQ(length(45), 10);        // from (6, 0) to (15, 9)
  EXPECT_EQ(length(50), 9);         // from (11, 0) to (19, 8)
}

}  // namespace
}  // namespace kinkit

/*
 * Checks placement from single segments up to whole grids filled with names. The tests share
 * `puzzle`: grid() resets the size, cells and lines but neither orn nor pb4vl, so tests that
 * depend on those set them first. Fixed seeds make the random draws repeatable, and a trace object
 * captures what svste writes.
 */
#include "wordfind/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "wordfind/parameters.h"

namespace kinkit {
namespace {

using name = std::vector<wfch>;
// Cuts the buffer to the letters plus the ending 0, so "SAM" gives four cells.
name nm(const char* s) {
  name w(60);
  w.resize(static_cast<std::size_t>(wfword(s, w.data(), 60)) + 1);
  return w;
}

// An empty grid of cols x rows with its lines; row 0 then reads `across`
// (blanks stay empty).
void grid(int16_t cols, int16_t rows, const char* across = "") {
  // The size must be set first, because clearing and line building both read it. `across` is
  // stored one byte to a cell, so it has to be ASCII and no longer than the row.
  puzzle.xb = cols, puzzle.yb = rows;
  clrltb();
  mklns();
  for (int x = 0; across[x]; ++x) puzzle.ltb[x][0] = static_cast<unsigned char>(across[x]);
}

// For ASCII cells an index into the result equals the position on the line. The call describes the
// line again, replacing sg, nsg and lnlg.
std::string cells(int16_t l) {
  std::string s;
  dscln(l);
  for (int p = 0; p < puzzle.lnlg; ++p) {
    int x, y;
    lncell(l, p, &x, &y);
    s += wfbytes(puzzle.ltb[x][y]);
  }
  return s;
}

// Tracing lasts as long as the object: the destructor closes the file and resets wdot to null,
// which turns svste off again for later tests.
struct trace {
  trace() { puzzle.wdot = std::tmpfile(); }
  ~trace() {
    std::fclose(puzzle.wdot);
    puzzle.wdot = nullptr;
  }
  std::string text() {
    std::string s;
    // Writing leaves the file position at the end, so reading has to start with a rewind.
    std::rewind(puzzle.wdot);
    for (int c; (c = std::fgetc(puzzle.wdot)) != EOF;) s += static_cast<char>(c);
    return s;
  }
};

// The across line 0 tried at its segment s.
int16_t tryseg(const name& wd, int16_t s) {
  // chkseg takes the line from lx, and svste prints lx, sx and j; locwd normally sets them, so a
  // direct call must do it here.
  puzzle.lx = 0, puzzle.j = 0, puzzle.sx = s;
  dscln(0);
  return chkseg(wd.data(), s);
}

TEST(WordFindPlacement, SegmentsOfALine) {
  // The third line shows the edge cases: a letter at position 0 gives an empty segment, the run
  // ABC can still be crossed, and the run ABCD turns the segment before it to '*'. A line that
  // ends in letters gets no segment after them.
  const struct {
    const char* line;
    int16_t lnlg;
    std::vector<lsgtyp> sg;
  } cases[] = {
      {"  AB   CDEF  ", 13, {{0, 2, 'A'}, {4, 3, '*'}, {11, 2, '*'}}},
      {"             ", 13, {{0, 13, '*'}}},
      {"AB   ABC  ABCD", 14, {{0, 0, 'A'}, {2, 3, 'A'}, {8, 2, '*'}}},
      {"  ABC", 5, {{0, 2, 'A'}}},
      {"  ABCD", 6, {{0, 2, '*'}}},
  };
  for (const auto& c : cases) {
    grid(static_cast<int16_t>(std::string(c.line).size()), 3, c.line);
    dscln(0);
    EXPECT_EQ(puzzle.lnlg, c.lnlg) << c.line;
    ASSERT_EQ(puzzle.nsg, static_cast<int16_t>(c.sg.size())) << c.line;
    for (int16_t s = 0; s < puzzle.nsg; ++s) {
      EXPECT_EQ(puzzle.sg[s].bg, c.sg[s].bg) << c.line << " " << s;
      EXPECT_EQ(puzzle.sg[s].lg, c.sg[s].lg) << c.line << " " << s;
      EXPECT_EQ(puzzle.sg[s].tm, c.sg[s].tm) << c.line << " " << s;
    }
  }
}

TEST(WordFindPlacement, ALineWithMoreSegmentsThanTheTableStopsAtTheLast) {
  std::string line;
  // Sixty pairs would make sixty segments of one blank each, the i-th starting at 2 * i. The table
  // holds 40, so the last one kept starts at 78.
  for (int i = 0; i < 60; ++i) line += " A";
  grid(120, 1, line.c_str());
  // Cleared so that values left by an earlier test cannot satisfy the checks below.
  puzzle.sg[sgsz - 1] = {0, 0, 0};
  dscln(0);
  EXPECT_EQ(puzzle.lnlg, 120);
  EXPECT_EQ(puzzle.nsg, sgsz);
  EXPECT_EQ(puzzle.sg[sgsz - 1].bg, 78);
  EXPECT_EQ(puzzle.sg[sgsz - 1].lg, 1);
  EXPECT_EQ(puzzle.sg[sgsz - 1].tm, wfch{'A'});
}

TEST(WordFindPlacement, EmptyGridStartPositions) {
  for (int16_t len : {1, 3, 9, 10}) {
    std::set<int16_t> seen;
    name wd = nm(std::string(static_cast<std::size_t>(len), 'X').c_str());
    for (int seed = 0; seed < 200; ++seed) {
      grid(10, 4);
      seed_random(seed);
      int16_t p = tryseg(wd, 0);
      EXPECT_EQ(puzzle.sg[0].tm, wfch{'*'});
      seen.insert(p);
    }
    std::set<int16_t> want;
    // A name of 3 in 10 blanks draws r from 0 to 6; a name of 10 fits exactly and starts at 0.
    for (int16_t p = 0; p < (len == 10 ? 1 : 10 - len); ++p) want.insert(p);
    EXPECT_EQ(seen, want) << len;
  }
}

// pb4vl -1: every draw goes into free space; 99: every draw tries a crossing.
TEST(WordFindPlacement, FreeSpaceOrCrossingTheLetterAfterTheSegment) {
  // AMYZ crosses the M at 2 from position 1, and its Z then meets the X at 4, giving -201. AMBCDE
  // crosses the M at 6 from position 5 and runs to position 10, one past the row, giving -301.
  // Where free equals cross, the name is longer than the segment, so the threshold is not
  // consulted.
  const struct {
    const char* line;
    const char* wd;
    int16_t free, cross;
    const char* trace;
  } cases[] = {
      {"    M     ", "SAM", 0, 2, " 0. LN 0=(0,0 0) LNLG=10 ,SG 0=(0 4 M) P=2\n"},
      {"    M     ", "MAST", 0, 4, " 0. LN 0=(0,0 0) LNLG=10 ,SG 0=(0 4 M) P=4\n"},
      {"  M       ", "SAM", -200, -200, " 0. LN 0=(0,0 0) LNLG=10 ,SG 0=(0 2 M) P=-200\n"},
      {"  ABC     ", "XAB", 1, 1, " 0. LN 0=(0,0 0) LNLG=10 ,SG 0=(0 2 A) P=1\n"},
      {"  ABCD    ", "XAB", -100, -100, ""},
      {"  M X     ", "AMYZ", -201, -201, " 0. LN 0=(0,0 0) LNLG=10 ,SG 0=(0 2 M) P=-201\n"},
      {"      M   ", "AMBCDE", 0, -301, " 0. LN 0=(0,0 0) LNLG=10 ,SG 0=(0 6 M) P=-301\n"},
  };
  for (const auto& c : cases) {
    for (int16_t th : {-1, 99}) {
      grid(10, 2, c.line);
      trace t;
      puzzle.pb4vl = th;
      int16_t p = tryseg(nm(c.wd), 0);
      EXPECT_EQ(p, th < 0 ? c.free : c.cross) << c.line << c.wd;
      // Only crossings are traced.
      EXPECT_EQ(t.text(), th < 0 && c.free != c.cross ? "" : c.trace) << c.line << c.wd << th;
      EXPECT_EQ(cells(0), c.line);  // nothing written
    }
  }
  // The threshold rises by 5 with each placement into free space, up to 90.
  grid(10, 2, "    M     ");
  puzzle.pb4vl = 50;
  seed_random(1);
  for (int i = 0; i < 400; ++i) {
    int16_t was = puzzle.pb4vl;
    // A result of 0 identifies free space: SAM in four blanks can only draw 0, while crossing the
    // M gives 2. Eight such placements take the threshold from 50 to 90.
    if (tryseg(nm("SAM"), 0) == 0) { EXPECT_EQ(puzzle.pb4vl, std::min(was + 5, 90)); }
  }
  EXPECT_EQ(puzzle.pb4vl, 90);
}

TEST(WordFindPlacement, CharacterIndex) {
  name wd = nm("SAMSA");
  EXPECT_EQ(cix(wd.data(), 'A', 5), 1);
  // The A at index 1 lies outside a bound of 1.
  EXPECT_EQ(cix(wd.data(), 'A', 1), -1);
  // A bound beyond the name is harmless, as the search stops at the ending 0.
  EXPECT_EQ(cix(wd.data(), 'M', 99), 2);
  EXPECT_EQ(cix(wd.data(), 'X', 99), -1);
}

TEST(WordFindPlacement, NoLineLongEnoughGivesMinus33WithoutTrace) {
  grid(10, 1);
  trace t;
  puzzle.orn = 0;  // down next, then diagonal: lines of one cell
  EXPECT_EQ(locwd(nm("AB").data()), -33);
  EXPECT_EQ(puzzle.orn, 1);
  EXPECT_EQ(locwd(nm("AB").data()), -33);
  EXPECT_EQ(t.text(), "");
  // The third call turns to the across direction, whose single line of ten cells has room for the
  // name.
  seed_random(3);
  int16_t p = locwd(nm("AB").data());  // across
  EXPECT_EQ(puzzle.orn, 0);
  ASSERT_GE(p, 0);
  EXPECT_EQ(cells(0).substr(static_cast<std::size_t>(p), 2), "AB");
}

// Names placed one after another each read whole along their line, and no
// letter placed before is changed.
TEST(WordFindPlacement, PlacedNamesStandWholeAlongTheirLines) {
  const char* names[] = {"JOHNWSMITH", "MARYASMITH", "ANNA", "TOM", "SAMUELJONES",
                         "ELIZABETHMCRANE", "ROBERT", "ABE", "MARTHAJWILKINS", "PETER"};
  int placed = 0, crossed = 0;
  for (int seed = 0; seed < 30; ++seed) {
    seed_random(seed);
    grid(15, 15);
    puzzle.pb4vl = 50;
    wfch before[ltbmx][ltbmx];
    for (const char* n : names) {
      // The snapshot is taken before each name, so the comparison below covers the letters of all
      // names placed earlier in this grid.
      std::copy(&puzzle.ltb[0][0], &puzzle.ltb[0][0] + ltbmx * ltbmx, &before[0][0]);
      name wd = nm(n);
      int16_t p = -1;
      // Three tries let each direction have a turn, as mkplze does. A name that still finds no
      // place is passed over.
      for (int t = 0; t < 3 && p < 0; ++t) p = locwd(wd.data());
      if (p < 0) continue;
      ++placed;
      // locwd leaves the line it used in lx.
      std::string line = cells(puzzle.lx);
      EXPECT_EQ(line.substr(static_cast<std::size_t>(p), std::string(n).size()), n);
      int shared = 0;
      for (int x = 0; x < puzzle.xb; ++x)
        for (int y = 0; y < puzzle.yb; ++y) {
          if (before[x][y] != ' ') {
            EXPECT_EQ(puzzle.ltb[x][y], before[x][y]);
            shared += puzzle.ltb[x][y] == before[x][y] && before[x][y] != ' ';
          }
        }
      for (int i = 0; n[i]; ++i) {
        int x, y;
        lncell(puzzle.lx, p + i, &x, &y);
        // A cell of the name that held a letter before the placement is a crossing.
        crossed += before[x][y] != ' ';
      }
      (void)shared;
    }
  }
  // Of 300 names offered, over 200 must land and at least one must cross, or the checks above
  // would have had too little to test.
  EXPECT_GT(placed, 200);
  EXPECT_GT(crossed, 0);
}

TEST(WordFindPlacement, LettersBeyondAsciiTakeOneCellEach) {
  grid(5, 1);
  name wd = nm("\xC3\x85SA \xC3\x96");  // Å S A Ö, the blank dropped
  ASSERT_EQ(wdlen(wd.data()), 4);
  // The next direction after 2 is across, the one direction with a line longer than one cell here.
  // Four letters in five cells leave 0 as the only draw.
  puzzle.orn = 2;
  seed_random(5);
  EXPECT_EQ(locwd(wd.data()), 0);
  EXPECT_EQ(cells(0), "\xC3\x85SA\xC3\x96 ");
  // A cut keeps whole characters: three fit into four cells with the end.
  wfch w[4];
  EXPECT_EQ(wfword("\xC3\x85\xC3\x85\xC3\x85\xC3\x85", w, 4), 3);
  EXPECT_EQ(w[3], 0u);
  EXPECT_EQ(wfbytes(w[2]), "\xC3\x85");
}

TEST(WordFindPlacement, StateLineAndTracedLetters) {
  // The checks read the screen back through screen_row, so console output goes to memory first.
  console_use_memory();
  grid(10, 3, "  M       ");
  dscln(0);
  dmpste(0, 0, 7, 7, 0);
  std::string state = "LN 0=(0,0 0) LG=10,SG 0=(0 2 M) P=7:7,0";
  EXPECT_EQ(screen_row(25), state + std::string(80 - state.size(), ' '));
  diag.showwdf = 1;
  putwd(nm("MAY").data(), 5, 0, 0);  // down column 2 from the M
  diag.showwdf = 0;
  EXPECT_EQ(cells(5), "MAY");
  EXPECT_EQ(screen_row(1).substr(0, 4), "  M ");
  EXPECT_EQ(screen_row(2).substr(0, 4), "  A ");
  EXPECT_EQ(screen_row(3).substr(0, 4), "  Y ");
}

}  // namespace
}  // namespace kinkit

// The word-find grid and the lines along which names are placed: every row
// (across), every column (down) and every diagonal down and to the right;
// and the word-find task's whole state, in `puzzle`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kinkit {

/// One cell of a name or the grid: a grapheme cluster. A cluster of up to 4
/// bytes is its bytes, the first lowest (never 0 in the lowest byte); a
/// longer one is (n + 1) << 8 for the n-th long cluster met, its bytes kept
/// aside. 0 ends a name.
using wfch = uint32_t;
/// The cluster at s[at]; *len gets its bytes.
wfch wfchr(std::string_view s, std::size_t at, int* len);
/// The bytes of cell c.
std::string wfbytes(wfch c);
/// Whether cell c is a letter of any script.
bool wfletter(wfch c);
/// The letters of s (any script; blanks, digits and signs left out), at
/// most sz - 1, into wd, then 0; returns how many.
int16_t wfword(std::string_view s, wfch* wd, int sz);

/// A direction of lines: the step between cells and its lines in ln.
struct stptyp {
  int16_t xj;    ///< step in x from one cell of a line to the next
  int16_t yj;    ///< step in y
  int16_t fsln;  ///< first line of this direction in ln
  int16_t nbln;  ///< lines of this direction
};

/// A line of the grid: its first cell and its direction.
struct lnetyp {
  int16_t fx;  ///< first cell of the line: its column
  int16_t fy;  ///< and its row
  int16_t sp;  ///< direction, index in st
};

/// A free segment of a line: where a name may go.
struct lsgtyp {
  int16_t bg;  ///< position along the line of the first blank
  int16_t lg;  ///< blanks in the segment
  wfch tm;     ///< letter right after it that a name may cross, or '*'
};

/// A relative (graph/relatives.h).
struct reltyp;

constexpr int ltbmx = 120;      ///< most rows and columns of a chart
constexpr int lnsz = 1000;      ///< most lines of a grid
constexpr int sgsz = 40;        ///< most segments of one line
constexpr int16_t nmsmx = 200;  ///< names one puzzle can list
constexpr int16_t pssmx = 99;   ///< charts of one task
constexpr int wfnmsz = 60;      ///< a name of up to 59 characters

/// Everything the word-find task keeps: the parameters (kept for the rest of
/// the run), the grid and its lines, the placement of the name being tried,
/// and the puzzle being made.
struct puzzle_state {
  /// The start-up values of the parameters and directions. The one instance
  /// has static storage, so the arrays, left out here, start as zeros without
  /// being written (and take no room in the program file).
  puzzle_state();

  // Parameters.
  int16_t xb = 25;     ///< columns of the chart
  int16_t yb = 25;     ///< rows of the chart
  int16_t n2do = 25;   ///< names to place in each puzzle
  int16_t n2try = 40;  ///< most relatives drawn for one puzzle
  int16_t npss = 1;    ///< puzzles to make
  int16_t orn = 1;     ///< direction of the last placement attempt

  // The grid and its lines.
  wfch ltb[ltbmx][ltbmx];  ///< [x][y]: column x, row y; ' ' is empty
  stptyp st[3] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}};  ///< 0 across, 1 down, 2 diagonal
  lnetyp ln[lnsz];         ///< the lines, direction by direction
  int16_t nln = 0;         ///< lines in ln
  std::vector<std::string> wfcl;  ///< clusters longer than 4 bytes, by the number their cell holds

  // Placement.
  lsgtyp sg[sgsz];            ///< free segments of the line described last
  int16_t nsg = 0;            ///< segments of the line described last
  int16_t lnlg = 0;           ///< cells of that line
  int16_t lx = 0;             ///< line being tried
  int16_t sx = 0;             ///< segment being tried
  int16_t j = 0;              ///< segments of the line tried before sx
  int16_t pb4vl = 50;         ///< crossing threshold, 0..99
  std::FILE* wdot = nullptr;  ///< trace file, or null

  // The puzzle.
  wfch wfnme[wfnmsz];     ///< the name being placed, blanks removed
  reltyp* rllist[nmsmx];  ///< relatives placed, in order of placing
  int16_t nbhits = 0;          ///< names placed in this puzzle
  int16_t nbtries = 0;         ///< relatives drawn for it
  int16_t pss = 0;             ///< this puzzle, 1 to npss
};
/// The word-find state of this run.
extern puzzle_state puzzle;

/// Appends n lines of direction s, the i-th starting at (bx + i*xj, by + i*yj).
void izlns(int16_t bx, int16_t by, int16_t n, int16_t xj, int16_t yj, int16_t s);
/// The lines of an xb by yb grid, direction by direction.
void mklns();
/// Blanks every cell in use.
void clrltb();
/// (x, y) lies in the grid in use.
inline bool ingrd(int x, int y) { return x >= 0 && y >= 0 && x < puzzle.xb && y < puzzle.yb; }

}  // namespace kinkit

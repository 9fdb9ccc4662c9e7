// The word-find grid and the lines along which names are placed: every row
// (across), every column (down) and every diagonal down and to the right.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kinkit {

// One cell of a name or the grid: a grapheme cluster. A cluster of up to 4
// bytes is its bytes, the first lowest (never 0 in the lowest byte); a
// longer one is (n + 1) << 8 for the n-th long cluster met, its bytes kept
// aside. 0 ends a name.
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

constexpr int ltbmx = 120;
extern wfch ltb[ltbmx][ltbmx];  // [x][y]: column x, row y; ' ' is empty

struct stptyp {
  int16_t xj;    // step in x from one cell of a line to the next
  int16_t yj;    // step in y
  int16_t fsln;  // first line of this direction in ln
  int16_t nbln;  // lines of this direction
};
using pstep = stptyp;
extern stptyp st[3];  // 0 across, 1 down, 2 diagonal

struct lnetyp {
  int16_t fx;  // first cell of the line
  int16_t fy;
  int16_t sp;  // direction, index in st
};
using lnest = lnetyp;
constexpr int lnsz = 1000;
extern lnetyp ln[lnsz];
extern int16_t nln;

extern int16_t xb;  // columns of the chart
extern int16_t yb;  // rows of the chart

// Appends n lines of direction s, the i-th starting at (bx + i*xj, by + i*yj).
void izlns(int16_t bx, int16_t by, int16_t n, int16_t xj, int16_t yj, int16_t s);
// The lines of an xb by yb grid, direction by direction.
void mklns();
// Blanks every cell in use.
void clrltb();
// (x, y) lies in the grid in use.
inline bool ingrd(int x, int y) { return x >= 0 && y >= 0 && x < xb && y < yb; }

}  // namespace kinkit

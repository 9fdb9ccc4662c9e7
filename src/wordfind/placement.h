// Placing one name into the word-find grid: a line of the next direction is
// described as free segments between letters, and the name goes into free
// space or crosses the letter after a segment.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "wordfind/grid.h"

namespace kinkit {

/// The cells of wd (names are zero-terminated rows of cells).
int16_t wdlen(const wfch* wd);
/// The bytes of wd.
std::string wdbytes(const wfch* wd);
/// The cell at position p of line l.
inline void lncell(int16_t l, int p, int* x, int* y) {
  const stptyp& d = puzzle.st[puzzle.ln[l].sp];
  *x = puzzle.ln[l].fx + p * d.xj;
  *y = puzzle.ln[l].fy + p * d.yj;
}

/// Places wd: its start position along the line, or a negative code (-100,
/// -200, -201, -301, or -33 when no line tried was long enough).
int16_t locwd(const wfch* wd);
/// Describes line l as its free segments (sg, nsg) and its length (lnlg).
void dscln(int16_t l);
/// Where wd goes in or across segment s: a start position, or a negative code.
int16_t chkseg(const wfch* wd, int16_t s);
/// The first position of c among the first bd cells of wd, or -1.
int16_t cix(const wfch* wd, wfch c, int16_t bd);
/// Whether wd fits line l from position p: its length, or -301 (off the grid) or -201 (a clash).
int16_t cks4w(const wfch* wd, int16_t l, int16_t p);
/// Writes wd into line l from position p (segment s, for the state line of a failure).
void putwd(const wfch* wd, int16_t l, int16_t s, int16_t p);
/// The state line on row 25: line, segment, position and the cell that failed.
void dmpste(int16_t l, int16_t s, int16_t p, int x, int y);
/// A line of the trace file: attempt j of the line and segment tried, and its result p.
void svste(int16_t j, int16_t p);

}  // namespace kinkit

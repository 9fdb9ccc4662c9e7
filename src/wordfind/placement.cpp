/*
 * Finds a place for one name in the grid and writes it there. locwd picks a line, dscln describes
 * it as segments, chkseg chooses a start in one of them and putwd writes the cells. The steps
 * share lx, sx, j, sg and lnlg through `puzzle`, so a line must be described before its segments
 * are tried, and each dscln call replaces the last description.
 */
#include "wordfind/placement.h"

#include <algorithm>
#include <string>

#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "wordfind/parameters.h"

namespace kinkit {

namespace {

// The screen place of cell (x, y) under showwdf; row 25 holds the state line.
void wfgoto(int x, int y) { gotoxy(std::clamp(x + 1, 1, 80), std::clamp(y + 1, 1, 24)); }

}  // namespace

std::string wdbytes(const wfch* wd) {
  std::string s;
  for (; *wd; ++wd) s += wfbytes(*wd);
  return s;
}

int16_t wdlen(const wfch* wd) {
  int16_t n = 0;
  while (wd[n]) ++n;
  return n;
}

// The direction advances on each call, so three calls in a row try all three. A failure returns
// the code of the last segment checked; -33 remains only if each line drawn was too short.
int16_t locwd(const wfch* wd) {
  int16_t lg = wdlen(wd);
  int16_t p = -33;
  puzzle.orn = static_cast<int16_t>((puzzle.orn + 1) % 3);
  const stptyp& d = puzzle.st[puzzle.orn];
  for (int t = 0; t < 10; ++t) {
    puzzle.lx = static_cast<int16_t>(d.fsln + random15() % d.nbln);
    dscln(puzzle.lx);
    if (lg > puzzle.lnlg) continue;
    puzzle.sx = static_cast<int16_t>(random15() % puzzle.nsg);
    for (puzzle.j = 0; puzzle.j < puzzle.nsg; ++puzzle.j) {
      p = chkseg(wd, puzzle.sx);
      if (p >= 0) {
        putwd(wd, puzzle.lx, puzzle.sx, p);
        return p;
      }
      puzzle.sx = static_cast<int16_t>((puzzle.sx + 1) % puzzle.nsg);
    }
  }
  return p;
}

// At least one segment is recorded, which locwd needs for its modulus: a line starting with a
// letter gets an empty one at position 0.
void dscln(int16_t l) {
  puzzle.nsg = 0;
  bool full = false;  // a segment found no room in sg: the line's segments end there
  auto rec = [&full](int16_t b, int16_t n, wfch tm) {
    if (puzzle.nsg < sgsz)
      puzzle.sg[puzzle.nsg++] = {b, n, tm};
    else
      full = true;
  };
  // A run of four or more letters cannot be crossed from the segment before it. Once the table is
  // full, its last entry belongs to an earlier run and must stay as it is.
  auto crossable = [&full](int16_t n) {
    if (n > 3 && !full) puzzle.sg[puzzle.nsg - 1].tm = '*';
  };
  bool letters = false;
  int16_t b = 0, n = 0, p = 0;
  for (int x, y; lncell(l, p, &x, &y), ingrd(x, y); ++p) {
    bool blank = puzzle.ltb[x][y] == ' ';
    if (!letters && blank) {
      ++n;
    } else if (!letters) {
      rec(b, n, puzzle.ltb[x][y]);
      letters = true, b = p, n = 1;
    } else if (!blank) {
      ++n;
    } else {
      crossable(n);
      letters = false, b = p, n = 1;
    }
  }
  puzzle.lnlg = p;
  if (letters)
    crossable(n);
  else
    rec(b, n, '*');
}

int16_t chkseg(const wfch* wd, int16_t s) {
  const lsgtyp g = puzzle.sg[s];
  int16_t lg = wdlen(wd);
  if (g.lg >= lg) {
    // An exact fit must skip the draw, as the modulus would be zero.
    int16_t r = g.lg > lg ? static_cast<int16_t>(random15() % (g.lg - lg)) : int16_t{0};
    if (g.tm == '*') return static_cast<int16_t>(g.bg + r);
    // At 50, draws of 51 to 99 take free space; each such placement raises the threshold, so
    // crossings become likelier as names are added.
    if (random15() % 100 > puzzle.pb4vl) {
      if (puzzle.pb4vl < 90) puzzle.pb4vl = static_cast<int16_t>(puzzle.pb4vl + 5);
      return static_cast<int16_t>(g.bg + r);
    }
  } else if (g.tm == '*') {
    return -100;
  }
  int16_t c = cix(wd, g.tm, g.lg);
  if (c < 0) {
    svste(puzzle.j, -200);
    return -200;
  }
  // The letter to cross sits at bg + lg. For SAM and an M after four blanks from position 0, c is
  // 2 and p is 0 + 4 - 2 = 2.
  int16_t p = static_cast<int16_t>(g.bg + g.lg - c);
  int16_t k = cks4w(wd, puzzle.lx, p);
  if (k >= 0) k = p;
  svste(puzzle.j, k);
  return k;
}

int16_t cix(const wfch* wd, wfch c, int16_t bd) {
  for (int16_t i = 0; i < bd && wd[i]; ++i)
    if (wd[i] == c) return i;
  return -1;
}

int16_t cks4w(const wfch* wd, int16_t l, int16_t p) {
  int16_t i = 0;
  for (; wd[i]; ++i) {
    int x, y;
    lncell(l, p + i, &x, &y);
    if (diag.showwdf) wfgoto(x, y);
    // A failed test is held for a look only while the trace is drawn.
    if (!ingrd(x, y)) {
      if (diag.showwdf) pause_seconds(1);
      return -301;
    }
    if (puzzle.ltb[x][y] != ' ' && puzzle.ltb[x][y] != wd[i]) {
      if (diag.showwdf) pause_seconds(1);
      return -201;
    }
  }
  return i;
}

void putwd(const wfch* wd, int16_t l, int16_t s, int16_t p) {
  for (int16_t i = 0; wd[i]; ++i) {
    int x, y;
    lncell(l, p + i, &x, &y);
    if (diag.showwdf) {
      wfgoto(x, y);
      cprintf("%s", wfbytes(wd[i]).c_str());
    }
    bool in = ingrd(x, y);
    // A cell that fails is reported and skipped; the rest of the name is still written.
    if (in && (puzzle.ltb[x][y] == ' ' || puzzle.ltb[x][y] == wd[i])) {
      puzzle.ltb[x][y] = wd[i];
      continue;
    }
    if (diag.showwdf) cprintf("%s", in ? "?" : "/");
    dmpste(l, s, p, x, y);
    if (diag.showwdf) cprintf("--%s", wdbytes(wd).c_str());
  }
}

void dmpste(int16_t l, int16_t s, int16_t p, int x, int y) {
  gotoxy(1, 25);
  clreol();
  cprintf("LN %d=(%d,%d %d) LG=%d,SG %d=(%d %d %s) P=%d:%d,%d", l, puzzle.ln[l].fx, puzzle.ln[l].fy,
          puzzle.ln[l].sp, puzzle.lnlg, s, puzzle.sg[s].bg, puzzle.sg[s].lg,
          wfbytes(puzzle.sg[s].tm).c_str(), p, x, y);
}

void svste(int16_t j, int16_t p) {
  if (!puzzle.wdot) return;
  std::fprintf(puzzle.wdot, " %d. LN %d=(%d,%d %d) LNLG=%d ,SG %d=(%d %d %s) P=%d\n", j, puzzle.lx,
               puzzle.ln[puzzle.lx].fx, puzzle.ln[puzzle.lx].fy, puzzle.ln[puzzle.lx].sp,
               puzzle.lnlg, puzzle.sx, puzzle.sg[puzzle.sx].bg, puzzle.sg[puzzle.sx].lg,
               wfbytes(puzzle.sg[puzzle.sx].tm).c_str(), p);
  std::fflush(puzzle.wdot);
}

}  // namespace kinkit

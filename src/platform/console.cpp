// The text console: an 80 x 25 grid of cells that every back end keeps, and
// what the terminal and plain back ends write for each change of it.
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/tty.h"

namespace kinkit {

volatile std::sig_atomic_t tty_drawing = 0;

namespace {

constexpr int ncols = 80;
constexpr int nrows = 25;

enum class backend { unset, terminal, plain, memory };

struct cell {
  char ch = ' ';
  int fg = 7;
  int bg = 0;
};

backend be = backend::unset;
cell grid[nrows + 1][ncols + 1];  // [row][col], from 1
int tmode = 3;
int wl = 1, wt = 1, wr = ncols, wb = nrows;  // text window, screen positions
int cx = 1, cy = 1;                          // cursor, screen positions
int fgc = 7, bgc = 0;

// Terminal back end: where the terminal's cursor is and which colours it
// writes with, as far as we have moved it (-1: not known).
int tx = -1, ty = -1;
int tfg = -1, tbg = -1;

// Plain back end: a line has text on it, written on screen row prow.
bool pline = false;
int prow = 0;

bool restorer_set = false;

void emit(const char* s, std::size_t n) { std::fwrite(s, 1, n, stdout); }

// ANSI colour numbers of the 8 base colours, in the console's order.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Control characters in the text never reach the terminal as such.
char shown(char ch) {
  unsigned char u = static_cast<unsigned char>(ch);
  return u < ' ' || u == 0x7f ? ' ' : ch;
}

void term_colours(int fg, int bg) {
  if (tmode == 2) {  // monochrome: the terminal's own colours
    fg = 7;
    bg = 0;
  }
  if (fg == tfg && bg == tbg) return;
  char s[32];
  int n = std::snprintf(s, sizeof s, "\033[0;%d;%dm",
                        fg >= 8 ? 90 + ansi[fg - 8] : 30 + ansi[fg], 40 + ansi[bg]);
  emit(s, static_cast<std::size_t>(n));
  tfg = fg;
  tbg = bg;
}

void term_move(int col, int row) {
  if (col == tx && row == ty) return;
  char s[24];
  int n = std::snprintf(s, sizeof s, "\033[%d;%dH", row, col);
  emit(s, static_cast<std::size_t>(n));
  tx = col;
  ty = row;
}

void term_put(int col, int row) {
  const cell& c = grid[row][col];
  term_move(col, row);
  term_colours(c.fg, c.bg);
  char ch = shown(c.ch);
  emit(&ch, 1);
  tx = col + 1;
  if (tx > ncols) tx = -1;  // the terminal waits to wrap: position unknown
}

void plain_put(char ch) {
  if (pline && cy != prow) std::fputc('\n', stdout);
  std::fputc(shown(ch), stdout);
  pline = true;
  prow = cy;
}

void show_cell(int col, int row) {
  if (be == backend::terminal) term_put(col, row);
}

// The terminal's cursor follows ours after every console call.
void show_cursor() {
  if (be == backend::terminal) term_move(cx, cy);
}

void ensure_open() {
  if (be == backend::unset) console_open();
}

void blank_cells(int row, int from, int to) {
  for (int c = from; c <= to; ++c) grid[row][c] = cell{' ', fgc, bgc};
}

void repaint_window() {
  if (be != backend::terminal) return;
  for (int r = wt; r <= wb; ++r)
    for (int c = wl; c <= wr; ++c) term_put(c, r);
}

// Moves the cursor one row down, scrolling the window at its bottom.
void line_feed() {
  if (cy < wb) {
    ++cy;
    return;
  }
  for (int r = wt; r < wb; ++r)
    for (int c = wl; c <= wr; ++c) grid[r][c] = grid[r + 1][c];
  blank_cells(wb, wl, wr);
  repaint_window();
}

void put_char(char ch) {
  switch (ch) {
    case '\n':
      line_feed();
      return;
    case '\r':
      cx = wl;
      return;
    case '\b':
      if (cx > wl) --cx;
      return;
    case '\a':
      return;
    default:
      break;
  }
  grid[cy][cx] = cell{ch, fgc, bgc};
  if (be == backend::plain) plain_put(ch);
  show_cell(cx, cy);
  if (++cx > wr) {
    cx = wl;
    line_feed();
  }
}

void reset_model(int mode) {
  tmode = mode;
  wl = 1, wt = 1, wr = ncols, wb = nrows;
  fgc = 7, bgc = 0;
  for (int r = 1; r <= nrows; ++r) blank_cells(r, 1, ncols);
  cx = 1, cy = 1;
}

void restore_once() { console_restore(); }

}  // namespace

void console_open() {
  be = isatty(STDOUT_FILENO) ? backend::terminal : backend::plain;
  tx = ty = tfg = tbg = -1;
  pline = false;
  if (be == backend::terminal) tty_drawing = 1;
  if (!restorer_set) {
    restorer_set = true;
    on_stop(restore_once);
    std::atexit(restore_once);
    tty_catch_signals();
  }
}

void console_use_memory() {
  be = backend::memory;
  tty_drawing = 0;
  reset_model(3);
}

void console_restore() {
  std::fflush(stdout);
  tty_restore_modes();
  if (be == backend::terminal && tty_drawing) {
    emit("\033[0m", 4);
    tfg = tbg = -1;
  }
  if (be == backend::plain && pline) {
    std::fputc('\n', stdout);
    pline = false;
  }
  std::fflush(stdout);
}

void textmode(int mode) {
  ensure_open();
  reset_model(mode == 2 ? 2 : 3);
  if (be == backend::terminal) {
    tfg = tbg = -1;
    term_colours(fgc, bgc);
    emit("\033[2J\033[H", 7);
    tx = ty = 1;
  }
}

void window(int left, int top, int right, int bottom) {
  ensure_open();
  if (left < 1 || top < 1 || right > ncols || bottom > nrows || left > right || top > bottom)
    return;
  wl = left, wt = top, wr = right, wb = bottom;
  cx = wl, cy = wt;
  show_cursor();
}

void textcolor(int c) { fgc = c & 15; }
void textbackground(int c) { bgc = c & 7; }

void clrscr() {
  ensure_open();
  for (int r = wt; r <= wb; ++r) blank_cells(r, wl, wr);
  cx = wl, cy = wt;
  if (be == backend::terminal) {
    if (wl == 1 && wt == 1 && wr == ncols && wb == nrows) {
      term_colours(fgc, bgc);
      emit("\033[2J", 4);
    } else {
      repaint_window();
    }
  }
  show_cursor();
}

void clreol() {
  ensure_open();
  blank_cells(cy, cx, wr);
  if (be == backend::terminal) {
    if (wr == ncols) {
      term_move(cx, cy);
      term_colours(fgc, bgc);
      emit("\033[K", 3);
    } else {
      for (int c = cx; c <= wr; ++c) term_put(c, cy);
    }
  }
  show_cursor();
}

void gotoxy(int col, int row) {
  ensure_open();
  int c = wl + col - 1, r = wt + row - 1;
  if (col < 1 || row < 1 || c > wr || r > wb) return;
  cx = c, cy = r;
  show_cursor();
}

int wherex() { return cx - wl + 1; }
int wherey() { return cy - wt + 1; }

int cprintf(const char* fmt, ...) {
  ensure_open();
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(ap2);
    return n;
  }
  std::vector<char> text(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), fmt, ap2);
  va_end(ap2);
  for (int i = 0; i < n; ++i) put_char(text[static_cast<std::size_t>(i)]);
  show_cursor();
  if (be == backend::terminal) std::fflush(stdout);
  return n;
}

void console_line_read(const std::string& text, bool echoed) {
  if (be == backend::plain && pline) {  // Enter ends the line on the screen
    std::fputc('\n', stdout);
    pline = false;
  }
  if (be != backend::terminal || !echoed) return;
  // The terminal echoed the text from the cursor on and went to the start
  // of the next screen row, scrolling the whole screen at the bottom.
  auto next_row = [] {
    if (cy < nrows) {
      ++cy;
      return;
    }
    for (int r = 1; r < nrows; ++r)
      for (int c = 1; c <= ncols; ++c) grid[r][c] = grid[r + 1][c];
    for (int c = 1; c <= ncols; ++c) grid[nrows][c] = cell{};
  };
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) < ' ') continue;
    grid[cy][cx] = cell{ch, fgc, bgc};
    if (++cx > ncols) {
      cx = 1;
      next_row();
    }
  }
  cx = 1;
  next_row();
  tx = cx, ty = cy;
  // Console output goes on inside the text window.
  if (cx < wl) cx = wl;
  if (cy < wt) cy = wt;
  if (cy > wb) cy = wb;
}

std::string screen_row(int row) {
  std::string s;
  if (row < 1 || row > nrows) return s;
  for (int c = 1; c <= ncols; ++c) s += grid[row][c].ch;
  return s;
}

namespace {
const cell& cell_at(int col, int row) {
  static const cell none{};
  if (col < 1 || col > ncols || row < 1 || row > nrows) return none;
  return grid[row][col];
}
}  // namespace

int screen_fg(int col, int row) { return cell_at(col, row).fg; }
int screen_bg(int col, int row) { return cell_at(col, row).bg; }
int cursor_col() { return cx; }
int cursor_row() { return cy; }

}  // namespace kinkit

// The text console: an 80 x 25 grid of cells that the terminal and memory
// back ends keep, and what the terminal and plain back ends write for each
// change of it (the plain back end writes each character as it comes).
//
// The program's other output goes to standard output through stdio. Once
// the console is open, `stdout` is a stream of ours that passes every byte
// on to the same file descriptor and notes it: the terminal back end moves
// its cursor as the terminal does, and the plain back end knows whether a
// line is open. Console output is written straight to the descriptor after
// flushing stdout, so the order of the two is kept.
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/text.h"
#include "platform/tty.h"

namespace kinkit {

namespace {

constexpr int ncols = 80;
constexpr int nrows = 25;

enum class backend { unset, terminal, plain, memory };

struct cell {
  cell() = default;
  cell(char c, int f, int b) : ch(c), fg(f), bg(b) {}
  char ch = ' ';
  int fg = 7;
  int bg = 0;
  std::string cont;  // the rest of the grapheme cluster begun by ch
  bool wide = false;  // the cluster takes this cell and the next
  bool right = false;  // the right half of the wide cluster to the left
};

// Everything the console knows: the grid and its window, the terminal's
// cursor and colours as far as we know them, and what standard output got last.
struct console_state {
  backend be = backend::unset;
  bool no_colour = false;           // NO_COLOR set: the terminal's own colours throughout
  std::unique_ptr<cell[][ncols + 1]> grid;  // [row][col], from 1; null for the plain back end
  int tmode = 3;
  int wl = 1, wt = 1, wr = ncols, wb = nrows;  // text window, screen positions
  int cx = 1, cy = 1;                          // cursor, screen positions
  int fgc = 7, bgc = 0;

  // Terminal back end: where the terminal's cursor is and which colours it
  // writes with, as far as we know (-1: not known).
  int tx = -1, ty = -1;
  int tfg = -1, tbg = -1;
  bool wrap_pending = false;  // the terminal wrote in column 80

  // What standard output got last: its last byte, whether the console wrote
  // it, and the screen row of the console's last character.
  char last_out = '\n';
  bool last_ours = false;
  int prow = 0;

  std::FILE* own_stdout = nullptr;
  std::FILE* first_stdout = nullptr;
  std::unique_ptr<char[]> sobuf;    // own_stdout's buffer when it is not line-buffered
  bool restorer_set = false;

  std::string obuf;  // console output not yet written
  std::string held;  // the start of a UTF-8 character that the next write may end
  int werr = 0;      // the error of the first write to standard output that failed
};
console_state console;

void write_all(const char* s, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (!console.werr) console.werr = errno;
      return;
    }
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

void emit(const char* s, std::size_t n) { console.obuf.append(s, n); }

void emit_text(char ch) {
  console.obuf += ch;
  console.last_out = ch;
  console.last_ours = true;
}

// Control characters in the text never reach the screen as such.
char shown(char ch) {
  unsigned char u = static_cast<unsigned char>(ch);
  return u < ' ' || u == 0x7f ? ' ' : ch;
}

// A C1 control (U+0080 to U+009F) in UTF-8: two bytes, C2 then 80 to 9F.
bool c1_control(const char* p, std::size_t n) {
  return n >= 2 && static_cast<unsigned char>(p[0]) == 0xc2 && (static_cast<unsigned char>(p[1]) & 0xe0) == 0x80;
}

// ANSI colour numbers of the 8 base colours, in the console's order.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void term_colours(int fg, int bg) {
  if (console.no_colour) return;
  if (console.tmode == 2) {  // monochrome: the terminal's own colours
    fg = 7;
    bg = 0;
  }
  if (fg == console.tfg && bg == console.tbg) return;
  char s[32];
  int n = std::snprintf(s, sizeof s, "\033[0;%d;%dm",
                        fg >= 8 ? 90 + ansi[fg - 8] : 30 + ansi[fg], 40 + ansi[bg]);
  emit(s, static_cast<std::size_t>(n));
  console.tfg = fg;
  console.tbg = bg;
}

void term_move(int col, int row) {
  if (col == console.tx && row == console.ty && !console.wrap_pending) return;
  char s[24];
  int n = std::snprintf(s, sizeof s, "\033[%d;%dH", row, col);
  emit(s, static_cast<std::size_t>(n));
  console.tx = col;
  console.ty = row;
  console.wrap_pending = false;
}

void term_put(int col, int row) {
  const cell& c = console.grid[row][col];
  if (c.right) return;  // drawn with the cell to its left
  term_move(col, row);
  term_colours(c.fg, c.bg);
  emit_text(shown(c.ch));
  for (char ch : c.cont) emit_text(ch);
  int to = col + (c.wide ? 1 : 0);
  if (to < ncols)
    console.tx = to + 1;
  else
    console.wrap_pending = true;
}

void plain_put(const cell& c) {
  if (console.last_out != '\n' && (!console.last_ours || console.cy != console.prow))
    emit_text('\n');
  emit_text(shown(c.ch));
  for (char ch : c.cont) emit_text(ch);
  console.prow = console.cy;
}

// Plain back end: a cleared screen begins on a line of its own.
void plain_new_screen() {
  if (console.be == backend::plain && console.last_out != '\n') emit_text('\n');
}

void blank_cells(int row, int from, int to) {
  if (!console.grid) return;
  for (int c = from; c <= to; ++c) console.grid[row][c] = cell{' ', console.fgc, console.bgc};
}

void repaint_window() {
  if (console.be != backend::terminal) return;
  for (int r = console.wt; r <= console.wb; ++r)
    for (int c = console.wl; c <= console.wr; ++c) term_put(c, r);
}

void scroll_screen() {
  if (!console.grid) return;
  for (int r = 1; r < nrows; ++r)
    for (int c = 1; c <= ncols; ++c) console.grid[r][c] = console.grid[r + 1][c];
  for (int c = 1; c <= ncols; ++c) console.grid[nrows][c] = cell{};
}

// Moves the cursor one row down, scrolling the window at its bottom.
void line_feed() {
  if (console.cy < console.wb) {
    ++console.cy;
    return;
  }
  if (console.grid)
    for (int r = console.wt; r < console.wb; ++r)
      for (int c = console.wl; c <= console.wr; ++c) console.grid[r][c] = console.grid[r + 1][c];
  blank_cells(console.wb, console.wl, console.wr);
  repaint_window();
}

// One character: a byte, or a grapheme cluster of len bytes, in one cell or
// two (a wide one; it goes to the next row when one cell is left).
void put_char(const char* p, int len) {
  char ch = p[0];
  if (ch == '\n') {   // the only control that moves the cursor
    line_feed();
    return;
  }
  const bool c1 = c1_control(p, static_cast<std::size_t>(len));
  int w = len == 1 || c1 ? 1 : cluster_cols(std::string_view(p, static_cast<std::size_t>(len)));
  if (w == 0) return;  // a mark with nothing to stand on
  if (w == 2 && console.cx == console.wr) {
    if (console.wl == console.wr) return;
    console.cx = console.wl;
    line_feed();
  }
  cell alone;  // the plain back end's character, written and forgotten
  cell& c = console.grid ? console.grid[console.cy][console.cx] : alone;
  c = cell{c1 ? ' ' : shown(ch), console.fgc, console.bgc};
  if (!c1) c.cont.assign(p + 1, static_cast<std::size_t>(len - 1));
  c.wide = w == 2;
  if (c.wide && console.grid) {
    console.grid[console.cy][console.cx + 1] = cell{' ', console.fgc, console.bgc};
    console.grid[console.cy][console.cx + 1].right = true;
  }
  if (console.be == backend::plain) plain_put(c);
  if (console.be == backend::terminal) term_put(console.cx, console.cy);
  console.cx += w;
  if (console.cx > console.wr) {
    console.cx = console.wl;
    line_feed();
  }
}

// The terminal's cursor goes to the start of the next row, scrolling at the bottom.
void term_new_line() {
  console.cx = 1;
  if (console.cy < nrows)
    ++console.cy;
  else
    scroll_screen();
  console.wrap_pending = false;
}

// The terminal shows a byte that the program wrote to standard output.
void term_feed(char ch) {
  unsigned char u = static_cast<unsigned char>(ch);
  auto next_row = [] {
    if (console.cy < nrows)
      ++console.cy;
    else
      scroll_screen();
  };
  switch (ch) {
    case '\n':  // the terminal's output mode adds the carriage return
      console.cx = 1;
      next_row();
      console.wrap_pending = false;
      break;
    case '\f':
    case '\v':
      next_row();
      console.wrap_pending = false;
      break;
    case '\r':
      console.cx = 1;
      console.wrap_pending = false;
      break;
    case '\b':
      if (console.cx > 1) --console.cx;
      console.wrap_pending = false;
      break;
    case '\t':
      console.cx = console.cx + 8 - (console.cx - 1) % 8;
      if (console.cx > ncols) console.cx = ncols;
      break;
    default:
      if (u < ' ' || u == 0x7f || (u & 0xc0) == 0x80) break;  // no column of its own
      if (console.wrap_pending) {
        console.cx = 1;
        next_row();
        console.wrap_pending = false;
      }
      console.grid[console.cy][console.cx] =
          cell{ch, console.tfg < 0 ? 7 : console.tfg, console.tbg < 0 ? 0 : console.tbg};
      if (console.cx < ncols)
        ++console.cx;
      else
        console.wrap_pending = true;
      break;
  }
  console.tx = console.cx;
  console.ty = console.cy;
}

// The terminal shows text the program wrote: a byte at a time, a cluster of
// several bytes in its columns.
void term_feed_text(std::string_view out) {
  for (std::size_t i = 0; i < out.size();) {
    std::size_t n = text_cluster(out, i);
    if (n <= 1) {
      term_feed(out[i]);
      i += 1;
      continue;
    }
    std::string_view cl = out.substr(i, n);
    i += n;
    int w = cluster_cols(cl);
    if (w == 0) continue;
    if (console.wrap_pending || (w == 2 && console.cx == ncols)) term_new_line();
    cell& c = console.grid[console.cy][console.cx];
    c = cell{cl[0], console.tfg < 0 ? 7 : console.tfg, console.tbg < 0 ? 0 : console.tbg};
    c.cont.assign(cl.substr(1));
    c.wide = w == 2;
    if (c.wide) {
      console.grid[console.cy][console.cx + 1] = cell{' ', c.fg, c.bg};
      console.grid[console.cy][console.cx + 1].right = true;
    }
    if (console.cx + w - 1 < ncols) {
      console.cx += w;
    } else {
      console.cx = ncols;
      console.wrap_pending = true;
    }
    console.tx = console.cx;
    console.ty = console.cy;
  }
}

// Bytes of a UTF-8 character still missing after the last of s[0..n).
std::size_t incomplete_tail(const char* s, std::size_t n) {
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    auto u = static_cast<unsigned char>(s[n - k]);
    if ((u & 0xc0) == 0x80) continue;
    auto need = static_cast<std::size_t>(utf8_lead_len(u));
    return need > k ? k : 0;
  }
  return 0;
}

// Printable ASCII, line ends and tabs: text the screen shows as it stands.
bool plain_ascii(std::string_view s) {
  unsigned bad = 0;
  for (char ch : s) {
    const auto u = static_cast<unsigned char>(ch);
    bad |= static_cast<unsigned>(u >= 0x7f) | (static_cast<unsigned>(u < ' ') & (u != '\n') & (u != '\t'));
  }
  return bad == 0;
}

}  // namespace

std::string screen_text(std::string_view s, bool lines) {
  const std::string t = display_text(s);
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char ch = t[i];
    const unsigned char u = static_cast<unsigned char>(ch);
    if (c1_control(t.data() + i, t.size() - i)) {
      out += ' ';
      ++i;
    } else if ((u < ' ' && !(lines && (ch == '\n' || ch == '\t'))) || u == 0x7f) {
      out += ' ';
    } else {
      out += ch;
    }
  }
  return out;
}

namespace {

void show_out(std::string_view s) {
  std::string out;
  if (!plain_ascii(s)) {
    out = screen_text(s, true);
    s = out;
  }
  write_all(s.data(), s.size());
  if (console.be == backend::terminal) term_feed_text(s);
  if (!s.empty()) {
    console.last_out = s.back();
    console.last_ours = false;
  }
}

void flush_held() {
  if (console.held.empty()) return;
  std::string s;
  s.swap(console.held);
  show_out(s);
}

ssize_t stdout_write(void*, const char* buf, std::size_t n) {
  if (console.held.empty()) {   // the common case: the block is shown from the stream's buffer
    const std::size_t keep = incomplete_tail(buf, n);
    console.held.assign(buf + n - keep, keep);
    show_out(std::string_view(buf, n - keep));
    return static_cast<ssize_t>(n);
  }
  std::string s;
  s.swap(console.held);
  s.append(buf, n);
  std::size_t keep = incomplete_tail(s.data(), s.size());
  console.held.assign(s, s.size() - keep, keep);
  s.resize(s.size() - keep);
  show_out(s);
  return static_cast<ssize_t>(n);
}

void ensure_open() {
  if (console.be == backend::unset) console_open();
}

// Every console call: the program's pending output first, then ours.
void begin() {
  ensure_open();
  if (console.be == backend::memory) return;
  std::fflush(stdout);
  flush_held();
  if (console.be == backend::terminal && console.wrap_pending && console.cx == ncols) {
    // Console output goes on where the terminal would put the next character.
    term_new_line();
    console.tx = console.ty = -1;
  }
}

void end() {
  if (console.obuf.empty()) return;
  write_all(console.obuf.data(), console.obuf.size());
  console.obuf.clear();
}

// The grid, made by the back ends that keep it.
void keep_grid() {
  if (!console.grid) console.grid.reset(new cell[nrows + 1][ncols + 1]);
}

void reset_model(int mode) {
  console.tmode = mode;
  console.wl = 1, console.wt = 1, console.wr = ncols, console.wb = nrows;
  console.fgc = 7, console.bgc = 0;
  for (int r = 1; r <= nrows; ++r) blank_cells(r, 1, ncols);
  console.cx = 1, console.cy = 1;
}

void restore_once() { console_restore(); }

void use_own_stdout() {
  if (console.own_stdout) return;
  std::fflush(stdout);
  cookie_io_functions_t io{};
  io.write = stdout_write;
  console.own_stdout = fopencookie(nullptr, "w", io);
  if (!console.own_stdout) return;
  // Not a terminal: blocks of 64 kB (a load may write tens of megabytes of lines).
  if (isatty(STDOUT_FILENO)) {
    setvbuf(console.own_stdout, nullptr, _IOLBF, BUFSIZ);
  } else {
    constexpr std::size_t sosz = std::size_t{1} << 16;
    if (!console.sobuf) console.sobuf.reset(new char[sosz]);
    setvbuf(console.own_stdout, console.sobuf.get(), _IOFBF, sosz);
  }
  console.first_stdout = stdout;
  stdout = console.own_stdout;
}

void use_first_stdout() {
  if (!console.own_stdout) return;
  std::fflush(console.own_stdout);
  stdout = console.first_stdout;
  std::fclose(console.own_stdout);
  console.own_stdout = nullptr;
}

}  // namespace

void console_open() {
  // A terminal that cannot place the cursor gets plain lines.
  const char* term = std::getenv("TERM");
  const bool dumb = term && std::strcmp(term, "dumb") == 0;
  const char* nc = std::getenv("NO_COLOR");
  console.no_colour = dumb || (nc && *nc);
  console.be = isatty(STDOUT_FILENO) && !dumb ? backend::terminal : backend::plain;
  if (console.be == backend::terminal) keep_grid();
  console.tx = console.ty = console.tfg = console.tbg = -1;
  console.wrap_pending = false;
  console.last_out = '\n';
  console.last_ours = false;
  tty_set_drawing(console.be == backend::terminal);
  use_own_stdout();
  if (!console.restorer_set) {
    console.restorer_set = true;
    on_stop(restore_once);
    std::atexit(restore_once);
    tty_catch_signals();
  }
}

bool console_plain() {
  ensure_open();
  return console.be == backend::plain;
}

void console_use_memory() {
  use_first_stdout();
  console.be = backend::memory;
  keep_grid();
  console.no_colour = false;
  tty_set_drawing(false);
  reset_model(3);
}

int stdout_error() { return console.werr; }

void console_restore() {
  if (console.be == backend::unset || console.be == backend::memory) return;
  std::fflush(stdout);
  flush_held();
  tty_restore_modes();
  if (console.be == backend::terminal) {
    if (!console.no_colour) emit("\033[0m", 4);
    console.tfg = console.tbg = -1;
    // What comes after the program (the shell's prompt) starts a line of its own.
    if (console.cx != 1 || console.wrap_pending) {
      emit("\r\n", 2);
      console.cx = 1;
      console.wrap_pending = false;
      console.tx = console.ty = -1;
    }
  }
  if (console.be == backend::plain && console.last_ours && console.last_out != '\n')
    emit_text('\n');
  end();
}

void textmode(int mode) {
  begin();
  reset_model(mode == 2 ? 2 : 3);
  plain_new_screen();
  if (console.be == backend::terminal) {
    console.tfg = console.tbg = -1;
    term_colours(console.fgc, console.bgc);
    emit("\033[2J\033[H", 7);
    console.tx = console.ty = 1;
    console.wrap_pending = false;
  }
  end();
}

void window(int left, int top, int right, int bottom) {
  begin();
  if (left >= 1 && top >= 1 && right <= ncols && bottom <= nrows && left <= right &&
      top <= bottom) {
    console.wl = left, console.wt = top, console.wr = right, console.wb = bottom;
    console.cx = console.wl, console.cy = console.wt;
    if (console.be == backend::terminal) term_move(console.cx, console.cy);
  }
  end();
}

void textcolor(int c) { console.fgc = c & 15; }
void textbackground(int c) { console.bgc = c & 7; }

void clrscr() {
  begin();
  for (int r = console.wt; r <= console.wb; ++r) blank_cells(r, console.wl, console.wr);
  console.cx = console.wl, console.cy = console.wt;
  plain_new_screen();
  if (console.be == backend::terminal) {
    if (console.wl == 1 && console.wt == 1 && console.wr == ncols && console.wb == nrows) {
      term_colours(console.fgc, console.bgc);
      emit("\033[2J", 4);
    } else {
      repaint_window();
    }
    console.tx = console.ty = -1;
    term_move(console.cx, console.cy);
  }
  end();
}

void clreol() {
  begin();
  blank_cells(console.cy, console.cx, console.wr);
  if (console.be == backend::terminal) {
    console.tx = console.ty = -1;
    if (console.wr == ncols) {
      term_move(console.cx, console.cy);
      term_colours(console.fgc, console.bgc);
      emit("\033[K", 3);
    } else {
      for (int c = console.cx; c <= console.wr; ++c) term_put(c, console.cy);
      console.tx = console.ty = -1;
    }
    term_move(console.cx, console.cy);
  }
  end();
}

void gotoxy(int col, int row) {
  begin();
  int c = console.wl + col - 1, r = console.wt + row - 1;
  if (col >= 1 && row >= 1 && c <= console.wr && r <= console.wb) {
    console.cx = c, console.cy = r;
    if (console.be == backend::terminal) {
      console.tx = console.ty = -1;  // always placed, wherever the terminal's cursor went
      term_move(console.cx, console.cy);
    }
  }
  end();
}

int wherex() {
  begin();
  return console.cx - console.wl + 1;
}

int wherey() {
  begin();
  return console.cy - console.wt + 1;
}

int cprintf(const char* fmt, ...) {
  begin();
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
  const std::string_view tv(text.data(), static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < tv.size();) {
    std::size_t len = text_cluster(tv, i);
    put_char(tv.data() + i, static_cast<int>(len));
    i += len;
  }
  if (console.be == backend::terminal) term_move(console.cx, console.cy);
  end();
  return n;
}

void console_line_read(const std::string& text, bool echoed) {
  if (console.be == backend::plain && console.last_out != '\n') {  // Enter ends the line
    emit_text('\n');
    end();
  }
  if (console.be != backend::terminal || !echoed) return;
  // The terminal echoed the text at its cursor, and the Enter.
  for (char ch : text) term_feed(ch);
  term_feed('\n');
  // Console output goes on inside the text window.
  if (console.cx < console.wl) console.cx = console.wl;
  if (console.cy < console.wt) console.cy = console.wt;
  if (console.cy > console.wb) console.cy = console.wb;
}

std::string screen_row(int row) {
  std::string s;
  if (row < 1 || row > nrows || !console.grid) return s;
  for (int c = 1; c <= ncols; ++c) {
    if (console.grid[row][c].right) continue;
    s += console.grid[row][c].ch;
    s += console.grid[row][c].cont;
  }
  return s;
}

namespace {
// The cell at (col, row); a blank of the start colours off the screen.
cell cell_at(int col, int row) {
  if (col < 1 || col > ncols || row < 1 || row > nrows || !console.grid) return cell{};
  return console.grid[row][col];
}
}  // namespace

int screen_fg(int col, int row) { return cell_at(col, row).fg; }
int screen_bg(int col, int row) { return cell_at(col, row).bg; }
int cursor_col() { return console.cx; }
int cursor_row() { return console.cy; }

}  // namespace kinkit

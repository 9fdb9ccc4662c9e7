/*
 * Turns text into cells and lays out the lines that names are placed along, all in the shared
 * `puzzle`. wfword cuts a string through wfchr and keeps the letters; wfbytes turns a cell back
 * into text. The grid must be cleared and the lines rebuilt after xb or yb changes, since both
 * steps follow the current size.
 */
#include "wordfind/grid.h"

#include <algorithm>
#include <vector>

#include "platform/text.h"

namespace kinkit {

puzzle_state::puzzle_state() = default;

puzzle_state puzzle;

wfch wfchr(std::string_view s, std::size_t at, int* len) {
  std::size_t n = text_cluster(s, at);
  *len = static_cast<int>(n);
  // More than 4 bytes cannot fit in a wfch, so the cell holds a table number: 0x100 for the first
  // such cluster, 0x200 for the second. Reusing an entry lets equal clusters compare equal as
  // cells.
  if (n > 4) {
    std::string_view cl = s.substr(at, n);
    auto it = std::find(puzzle.wfcl.begin(), puzzle.wfcl.end(), cl);
    if (it == puzzle.wfcl.end()) it = puzzle.wfcl.insert(it, std::string(cl));
    return static_cast<wfch>(it - puzzle.wfcl.begin() + 1) << 8;
  }
  wfch c = 0;
  for (std::size_t i = 0; i < n; ++i)
    c |= static_cast<wfch>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return c;
}

std::string wfbytes(wfch c) {
  if (c != 0 && (c & 0xff) == 0) {
    std::size_t i = (c >> 8) - 1;
    return i < puzzle.wfcl.size() ? puzzle.wfcl[i] : std::string();
  }
  std::string b;
  for (; c != 0; c >>= 8) b += static_cast<char>(c & 0xff);
  return b;
}

bool wfletter(wfch c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return cluster_letter(wfbytes(c));
}

int16_t wfword(std::string_view s, wfch* wd, int sz) {
  int16_t n = 0;
  for (std::size_t at = 0; at < s.size() && n < sz - 1;) {
    int len;
    wfch c = wfchr(s, at, &len);
    at += static_cast<std::size_t>(len);
    if (wfletter(c)) wd[n++] = c;
  }
  wd[n] = 0;
  return n;
}

void izlns(int16_t bx, int16_t by, int16_t n, int16_t xj, int16_t yj, int16_t s) {
  for (int16_t i = 0; i < n && puzzle.nln < lnsz; ++i) {
    puzzle.ln[puzzle.nln++] = {static_cast<int16_t>(bx + i * xj), static_cast<int16_t>(by + i * yj),
                               s};
  }
}

void mklns() {
  puzzle.nln = 0;
  puzzle.st[0].fsln = puzzle.nln;
  izlns(0, 0, puzzle.yb, 0, 1, 0);
  puzzle.st[0].nbln = static_cast<int16_t>(puzzle.nln - puzzle.st[0].fsln);
  puzzle.st[1].fsln = puzzle.nln;
  izlns(0, 0, puzzle.xb, 1, 0, 1);
  puzzle.st[1].nbln = static_cast<int16_t>(puzzle.nln - puzzle.st[1].fsln);
  puzzle.st[2].fsln = puzzle.nln;
  izlns(0, 0, puzzle.yb, 0, 1, 2);
  // Starts at column 1 because the diagonal from (0, 0) is already listed.
  izlns(1, 0, static_cast<int16_t>(puzzle.xb - 1), 1, 0, 2);
  puzzle.st[2].nbln = static_cast<int16_t>(puzzle.nln - puzzle.st[2].fsln);
}

void clrltb() {
  for (int x = 0; x < puzzle.xb; ++x)
    for (int y = 0; y < puzzle.yb; ++y) puzzle.ltb[x][y] = ' ';
}

}  // namespace kinkit

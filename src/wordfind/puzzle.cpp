#include "wordfind/puzzle.h"

#include <string>

#include "database/names_dates.h"
#include "dialogue/run_parameters.h"
#include "picklists/picklist.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/textfile.h"
#include "relationship/terms.h"
#include "reports/destination.h"
#include "reports/paging.h"
#include "wordfind/parameters.h"
#include "wordfind/placement.h"

namespace kinkit {

namespace {

// Name letters are every cell but blanks and the small filler letters.
bool nmlt(wfch c) { return c != ' ' && !(c >= 'a' && c <= 'z'); }

// One cell of a chart: the cluster and blanks to two columns; bold struck
// twice, after a backspace for each of its columns.
void putcl(wfch c, bool bold) {
  std::string b = wfbytes(c);
  std::fputs(b.c_str(), output.otfp);
  int w = cluster_cols(b);
  if (bold) {
    for (int i = 0; i < w; ++i) std::fputc('\b', output.otfp);
    std::fputs(b.c_str(), output.otfp);
  }
  for (; w < 2; ++w) std::fputc(' ', output.otfp);
}

// The reader prompt at a break of the puzzle, while the reader waits at
// breaks: after "c" (or in a repeat) the pages run on as at page breaks;
// 0 when the reader stopped.
int16_t pzbrk() {
  if (output.bkty == 'w') return askrdr();
  return output.bkty != 's';
}

// " PUZZLE n" on a new page; 0 when the reader stopped.
int16_t newpz() {
  if (countdl(0) == 0) return 0;
  std::fprintf(output.otfp, " PUZZLE %d\n\n", puzzle.pss);
  return 1;
}

}  // namespace

void wdfnd() {
  if (!getspecs(3, 1, 1)) return;
  std::string err;
  puzzle.wdot = open_text_file(wdftrc, err);  // without it the puzzles are made untraced
  izwfnd();
  puzzle.pb4vl = 50;
  for (puzzle.pss = 1; puzzle.pss <= puzzle.npss; ++puzzle.pss) {
    bldprpl();
    clrltb();
    mkplze();
    rfill();
    do {
      if (prplze()) prsolu();
    } while (tmdsp() == 0);
  }
  if (puzzle.wdot) std::fclose(puzzle.wdot);
  puzzle.wdot = nullptr;
}

void bldprpl() {
  pbhdtyp* prpbs = pbls().prpbs = bgnpbls();
  for (reltyp* r = graph.fsrl; r; r = r->nxr) {
    int w = 25 - r->gu * (r->gd + 1);
    if (w <= 1) w = 2;
    xtnpbls(prpbs, r, 0, static_cast<int16_t>(w), 0);
  }
}

void mkplze() {
  clrscr();
  puzzle.nbtries = 0;
  puzzle.nbhits = 0;
  // Without the trace the screen shows one progress line (not on plain output).
  const bool prog = !diag.showwdf && !console_plain();
  pbhdtyp* prpbs = pbls().prpbs;
  while (puzzle.nbhits < puzzle.n2do && puzzle.nbhits < nmsmx && puzzle.nbtries < puzzle.n2try) {
    reltyp* r = static_cast<reltyp*>(sampbl(prpbs, 0));
    if (!r) break;
    if (prog) {
      gotoxy(1, 1);
      cprintf("placing name %d of %d", puzzle.nbhits + 1, static_cast<int>(puzzle.n2do));
      clreol();
    }
    int16_t lg = wfword(getflnm(r->rin), puzzle.wfnme, wfnmsz);
    if (puzzle.wdot)
      std::fprintf(puzzle.wdot, "%d:%d  %s   leng=%d\n", puzzle.nbtries, puzzle.nbhits,
                   wdbytes(puzzle.wfnme).c_str(), lg);
    // A name without a character cannot be hidden.
    for (int t = 0; t < 3 && lg > 0; ++t) {
      if (locwd(puzzle.wfnme) >= 0) {
        puzzle.rllist[puzzle.nbhits++] = r;
        break;
      }
    }
    pbvlty* e = prpbs->crv;
    prpbs->psum -= e->pb;
    e->pb = 0;
    --prpbs->nvals;
    ++puzzle.nbtries;
  }
  if (prog) {
    gotoxy(1, 1);
    clreol();
  }
}

void rfill() {
  for (int y = 0; y < puzzle.yb; ++y)
    for (int x = 0; x < puzzle.xb; ++x)
      if (puzzle.ltb[x][y] == ' ') puzzle.ltb[x][y] = static_cast<wfch>('a' + random15() % 26);
}

int16_t prplze() {
  if (izdsp("Search for relatives of", graph.fsrl) == 0) return 0;
  std::fprintf(output.otfp, " PUZZLE %d                   %d names \n\n", puzzle.pss, puzzle.nbhits);
  for (int y = 0; y < puzzle.yb; ++y) {
    for (int x = 0; x < puzzle.xb; ++x) {
      wfch c = puzzle.ltb[x][y];
      putcl(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, false);
    }
    std::fputc('\n', output.otfp);
  }
  if (pzbrk() == 0 || newpz() == 0) return 0;
  for (int i = 0; i < puzzle.nbhits; ++i) {
    const reltyp* r = puzzle.rllist[i];
    std::fprintf(output.otfp, " %d.  %s(%d)  %s\n", i + 1, getflnm(r->rin), r->rin, dtmrl(r).tx);
  }
  return pzbrk();
}

int16_t prsolu() {
  if (newpz() == 0) return 0;
  for (int y = 0; y < puzzle.yb; ++y) {
    for (int x = 0; x < puzzle.xb; ++x) {
      wfch c = puzzle.ltb[x][y];
      putcl(c, nmlt(c) && output.flty != 1);  // struck twice on paper; the screen has no overstrike
    }
    std::fputc('\n', output.otfp);
  }
  if (pzbrk() == 0 || newpz() == 0) return 0;
  for (int y = 0; y < puzzle.yb; ++y) {
    for (int x = 0; x < puzzle.xb; ++x) {
      wfch c = puzzle.ltb[x][y];
      if (nmlt(c)) {
        putcl(c, false);
      } else {
        std::fputs("  ", output.otfp);
      }
    }
    std::fputc('\n', output.otfp);
  }
  return pzbrk();
}

}  // namespace kinkit

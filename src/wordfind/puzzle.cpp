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
#include "reports/paging.h"
#include "wordfind/parameters.h"
#include "wordfind/placement.h"

namespace kinkit {

wfch wfnme[wfnmsz];
reltyp* rllist[nmsmx];
int16_t nbhits = 0;
int16_t nbtries = 0;
int16_t pss = 0;

namespace {

// Name letters are every cell but blanks and the small filler letters.
bool nmlt(wfch c) { return c != ' ' && !(c >= 'a' && c <= 'z'); }

// One cell of a chart: the cluster and blanks to two columns; bold struck
// twice, after a backspace for each of its columns.
void putcl(wfch c, bool bold) {
  std::string b = wfbytes(c);
  std::fputs(b.c_str(), otfp);
  int w = cluster_cols(b);
  if (bold) {
    for (int i = 0; i < w; ++i) std::fputc('\b', otfp);
    std::fputs(b.c_str(), otfp);
  }
  for (; w < 2; ++w) std::fputc(' ', otfp);
}

// The reader prompt at a break of the puzzle, while the reader waits at
// breaks: after "c" (or in a repeat) the pages run on as at page breaks;
// 0 when the reader stopped.
int16_t pzbrk() {
  if (bkty == 'w') return askrdr();
  return bkty != 's';
}

// " PUZZLE n" on a new page; 0 when the reader stopped.
int16_t newpz() {
  if (countdl(0) == 0) return 0;
  std::fprintf(otfp, " PUZZLE %d\n\n", pss);
  return 1;
}

}  // namespace

void wdfnd() {
  if (!getspecs(3, 1, 1)) return;
  std::string err;
  wdot = open_text_file("tst.wdf", err);  // without it the puzzles are made untraced
  izwfnd();
  pb4vl = 50;
  for (pss = 1; pss <= npss; ++pss) {
    bldprpl();
    clrltb();
    mkplze();
    rfill();
    do {
      if (prplze()) prsolu();
    } while (tmdsp() == 0);
  }
  if (wdot) std::fclose(wdot);
  wdot = nullptr;
}

void bldprpl() {
  pbhdtyp* prpbs = pbls().prpbs = bgnpbls();
  for (reltyp* r = fsrl; r; r = r->nxr) {
    int w = 25 - r->gu * (r->gd + 1);
    if (w <= 1) w = 2;
    xtnpbls(prpbs, r, 0, static_cast<int16_t>(w), 0);
  }
}

void mkplze() {
  clrscr();
  nbtries = 0;
  nbhits = 0;
  // Without the trace the screen shows one progress line (not on plain output).
  const bool prog = !showwdf && !console_plain();
  pbhdtyp* prpbs = pbls().prpbs;
  while (nbhits < n2do && nbhits < nmsmx && nbtries < n2try) {
    reltyp* r = static_cast<reltyp*>(sampbl(prpbs, 0));
    if (!r) break;
    if (prog) {
      gotoxy(1, 1);
      cprintf("placing name %d of %d", nbhits + 1, static_cast<int>(n2do));
      clreol();
    }
    int16_t lg = wfword(getflnm(r->rin), wfnme, wfnmsz);
    if (wdot)
      std::fprintf(wdot, "%d:%d  %s   leng=%d\n", nbtries, nbhits, wdbytes(wfnme).c_str(), lg);
    // A name without a character cannot be hidden.
    for (int t = 0; t < 3 && lg > 0; ++t) {
      if (locwd(wfnme) >= 0) {
        rllist[nbhits++] = r;
        break;
      }
    }
    pbvlty* e = prpbs->crv;
    prpbs->psum -= e->pb;
    e->pb = 0;
    --prpbs->nvals;
    ++nbtries;
  }
  if (prog) {
    gotoxy(1, 1);
    clreol();
  }
}

void rfill() {
  for (int y = 0; y < yb; ++y)
    for (int x = 0; x < xb; ++x)
      if (ltb[x][y] == ' ') ltb[x][y] = static_cast<wfch>('a' + random15() % 26);
}

int16_t prplze() {
  if (izdsp("Search for relatives of", fsrl) == 0) return 0;
  std::fprintf(otfp, " PUZZLE %d                   %d names \n\n", pss, nbhits);
  for (int y = 0; y < yb; ++y) {
    for (int x = 0; x < xb; ++x) {
      wfch c = ltb[x][y];
      putcl(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, false);
    }
    std::fputc('\n', otfp);
  }
  if (pzbrk() == 0 || newpz() == 0) return 0;
  for (int i = 0; i < nbhits; ++i) {
    const reltyp* r = rllist[i];
    std::fprintf(otfp, " %d.  %s(%d)  %s\n", i + 1, getflnm(r->rin), r->rin, dtmrl(r).tx);
  }
  return pzbrk();
}

int16_t prsolu() {
  if (newpz() == 0) return 0;
  for (int y = 0; y < yb; ++y) {
    for (int x = 0; x < xb; ++x) {
      wfch c = ltb[x][y];
      putcl(c, nmlt(c) && flty != 1);  // struck twice on paper; the screen has no overstrike
    }
    std::fputc('\n', otfp);
  }
  if (pzbrk() == 0 || newpz() == 0) return 0;
  for (int y = 0; y < yb; ++y) {
    for (int x = 0; x < xb; ++x) {
      wfch c = ltb[x][y];
      if (nmlt(c)) {
        putcl(c, false);
      } else {
        std::fputs("  ", otfp);
      }
    }
    std::fputc('\n', otfp);
  }
  return pzbrk();
}

}  // namespace kinkit

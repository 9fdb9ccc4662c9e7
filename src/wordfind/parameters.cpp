#include "wordfind/parameters.h"

#include "dialogue/prompts.h"
#include "platform/platform.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

namespace {

// Asks one number; a value outside 1 to mx is replaced by the nearest limit
// and the user told so in one line.
int16_t wfask(const char* q, int16_t df, int16_t mx, const char* what) {
  const char* const pm[1] = {q};
  int16_t v = solint(-1, df, pm);
  int16_t c = v < 1 ? int16_t{1} : v > mx ? mx : v;
  if (c != v) {
    gotoxy(20, 12);
    cprintf("%s must be 1 to %d: %d taken for %d", what, mx, c, v);
    pause_seconds(1);
  }
  return c;
}

}  // namespace

void izwfnd() {
  // The notice names the start-up values whatever the current ones are.
  const char* const wfntc[3] = {
      "DOING WORD FIND: parameters are 25 nanes ",
      "in 25 rows by 25 colunme 1 chart",
      "ENTER y if you wish to change them",
  };
  if (dspsel(-3, wfntc) != 0 && (tkv("y") || tkv("Y"))) {
    puzzle.yb = wfask("ENTER the number of rows to do", 35, ltbmx, "rows");
    puzzle.xb = wfask("ENTER the number of columns to do", puzzle.yb, ltbmx, "columns");
    puzzle.n2do = wfask("ENTER the number of names to do", puzzle.yb, nmsmx, "names");
    puzzle.n2try = static_cast<int16_t>(puzzle.n2do * 3 / 2);
    puzzle.npss = wfask("ENTER the number of charts to produce", 1, pssmx, "charts");
  }
  textmode(3);
  window(1, 1, 80, 25);
  textbackground(6);  // yellow among the eight background colours
  textcolor(0);
  clrscr();
  clrltb();
  mklns();
}

}  // namespace kinkit

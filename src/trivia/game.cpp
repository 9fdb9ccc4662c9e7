/*
 * Runs the quiz loop: each round draws a relative, reads up to three typed tries, and turns the
 * result into points and a lower weight for that relative. The steps share pbls().prpbs, where
 * selpr leaves crv on the relative asked about, so scrans has to score that entry before the next
 * draw moves it. A zero from askgues ends the loop as a win; a zero from chkans leaves the game at
 * once.
 */
#include "trivia/game.h"

#include <cstdio>

#include "dialogue/run_parameters.h"
#include "picklists/picklist.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "trivia/questions.h"

namespace kinkit {

namespace {

const char qforms[4][28] = {
    "What relation to you is %s?",
    "%s is your ?",
    "How is %s related to you ?",
    "Who is %s, your____?",
};

// The number at the start of an answer (blanks skipped, a sign allowed),
// its low 16 bits kept; false when the line holds none there.
bool ansnum(const std::string& s, int16_t& v) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  uint32_t n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = n * 10 + static_cast<uint32_t>(s[i] - '0');
  if (neg) n = 0u - n;
  v = static_cast<int16_t>(static_cast<uint16_t>(n & 0xffff));
  return true;
}

}  // namespace

void cmpgues(const std::string& name, int x, int y) {
  clrscr();
  gotoxy(x, y);
  cprintf(qforms[random15() % 4], display_text(name).c_str());
}

int16_t askgues(question& q) {
  std::string nme;
  const int16_t k = selpr(q, nme);
  if (k == 0) return 0;
  // The window stops at row 24, so the clrscr in cmpgues spares the score on row 25. Rows count
  // from its top: row 9 here is screen row 10.
  window(1, 2, 80, 24);
  textbackground(0);
  textcolor(2);
  cmpgues(nme, 5, 9);
  if (diag.showqz) cprintf(" P=%d  S=%d", pbls().prpbs->crv->pb, pbls().prpbs->crv->sc);
  gotoxy(5, 14);
  dspmcl(q);
  return k;
}

int16_t chkans(const question& q, int16_t tg) {
  int16_t n = 5;
  for (int16_t t = 1; t <= 3; ++t) {
    gotoxy(5, 12);
    clreol();   // no digits of an earlier try stay beside the answer
    std::string s;
    if (!read_line(s, 79)) return 0;   // no more answers: as a quit
    int16_t v = 0;
    bool num = ansnum(s, v);
    // rtans refuses numbers outside 1..qmlne, so 0 and 9 fall through to the quit and don't-know
    // tests below.
    if (num && (v == tg || rtans(q, v))) {   // every right term shown counts as the first
      n = t;
      break;
    }
    if (num && v == 0) return 0;
    if (num && v == 9) {
      n = 4;
      break;
    }
    gotoxy(1, 13);
    cprintf("   no, try again\n");
  }
  if (n >= 4) {
    gotoxy(5, 12);
    cprintf("    the amswer is %d hit any key to continue\n", tg);
    anykey();
  }
  return n;
}

void scrans(qzscore& sc, int16_t n) {
  pbhdtyp* prpbs = pbls().prpbs;
  pbvlty* e = prpbs->crv;
  int16_t w = e->pb;
  sc.att += 3 * e->sc;
  // n eighths of the weight stay: from 16, a second try leaves 4 and three wrong answers leave 10.
  // As n is at most 5, each answer lowers the weight, so play must end.
  int16_t nw = static_cast<int16_t>(w * n / 8);
  prpbs->psum += nw - w;
  e->pb = nw;
  if (nw == 0) --prpbs->nvals;
  // The factor is 3 for a first try, 0 for don't know and -1 after three wrong answers, so won can
  // fall below zero.
  sc.won += e->sc * (4 - n);
}

int32_t scrpct(const qzscore& sc) {
  if (sc.att == 0) return 0;
  return static_cast<int32_t>((int64_t{sc.won} * 100 + sc.att / 2) / sc.att);
}

void dspscr(const qzscore& sc) {
  window(1, 25, 80, 25);
  textbackground(4);
  textcolor(14);
  gotoxy(25, 1);
  cprintf(" points attempted %ld  won %ld per cent  %3d", static_cast<long>(sc.att),
          static_cast<long>(sc.won), static_cast<int>(scrpct(sc)));
}

void quiz() {
  if (!getspecs(3, 1, 1)) return;
  textmode(2);
  rls2tsl();
  if (pbls().prpbs->nvals < 2 || pbls().rlpbs->nvals < 2) {
    std::printf("Too few relatives with which to play family Trivia. ");
    std::printf("Hit any key to continue.");
    wait_key();
    return;
  }
  qzscore sc;
  textmode(3);
  question q;
  while (int16_t k = askgues(q)) {
    int16_t n = chkans(q, k);
    if (n == 0) return;
    scrans(sc, n);
    dspscr(sc);
  }
  window(1, 11, 80, 13);
  textbackground(4);
  textcolor(14);
  gotoxy(10, 2);
  cprintf("Congratulations you win. Hit any key to return to main menu.");
  wait_key();
}

}  // namespace kinkit

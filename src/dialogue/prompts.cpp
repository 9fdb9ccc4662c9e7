#include "dialogue/prompts.h"

#include "platform/platform.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

const char* const jobs[njobs] = {
    "1.Prepare Descendant Worksheets",
    "2.List Descendants",
    "3.List Relatines Alphabetically",
    "4.Play Family Trivia",
    "5.Build word find puzzles",
    "6.Show how two persons are related",
    "7.List Ancestors",
    "8.Draw family charts",
    "9.Change printing specifications",
    "0.Exit",
};

namespace {

std::string note;  // shown by the next dspsel

void shownote() {
  if (note.empty()) return;
  gotoxy(5, 8);
  clreol();
  cprintf("%s", note.c_str());
  note.clear();
}

}  // namespace

void dspnote(const std::string& s) { note = s; }

int16_t dspsel(int16_t nln, const char* const* pm) {
  if (tokens.itk < tokens.ntk) {
    shownote();
    return 1;
  }
  clrscr();
  shownote();
  int n = nln < 0 ? -nln : nln;
  for (int j = 0; j < n; ++j) {
    gotoxy(20, 10 + j);
    cprintf("%s ", pm[j]);
  }
  if (nln >= 0) {
    gotoxy(20, n + 12);
    cprintf("ENTER SELECTION:  ");
  }
  return rdandpr();
}

int16_t solint(int16_t nln, int16_t df, const char* const* pm) {
  int16_t v = df;
  if (dspsel(nln, pm) != 0 && intk(&v)) return v;
  return df;
}

int16_t geti(int16_t df, const char* s) {
  int16_t v = df;
  if (intk(&v)) return v;
  clrscr();
  gotoxy(10, 10);
  cprintf("%s default=%d  ", s, df);
  if (rdandpr() != 0 && intk(&v)) return v;
  return df;
}

int16_t getpms() {
  textmode(3);
  window(1, 1, 80, 25);
  textbackground(5);
  textcolor(0);
  return solint(njobs, -99, jobs);
}

}  // namespace kinkit

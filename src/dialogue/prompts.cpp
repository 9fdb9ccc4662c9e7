#include "dialogue/prompts.h"

#include "platform/platform.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

prompts_state prompts;

namespace {

// keep: the note is shown again by the next screen drawn, which would
// otherwise clear it at once from a terminal.
void shownote(bool keep = false) {
  if (prompts.note.empty()) return;
  gotoxy(5, 8);
  clreol();
  cprintf("%s", prompts.note.c_str());
  if (!keep) prompts.note.clear();
}

}  // namespace

void dspnote(const std::string& s) { prompts.note = s; }

int16_t dspsel(int16_t nln, const char* const* pm) {
  if (tokens.itk < tokens.ntk) {
    shownote(!console_plain());   // answered without a screen of its own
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

#include "reports/paging.h"

#include <cstdlib>
#include <cstring>

#include "database/names_dates.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "reports/destination.h"

namespace kinkit {

std::FILE* otfp = stdout;
int16_t flty = 1;
int16_t fmty = 1;
int16_t lncnt = 0;
int16_t lnmx = 24;
char bkty = 'w';
char ctlstg[30] = {15, 27, 48};
std::string ttln;

namespace {

// The reader asked for the report again: the next izdsp begins the repeat.
bool rptpnd = false;

// ttln = title, blank, name, blank, date; the name is cut to fit.
void mkttln(const char* tl, const char* nm, const char* now) {
  std::string tail = " ";
  tail += now;
  std::size_t room = ttlmx - text_cols(tail);
  std::string head(text_cut(tl, room));
  std::size_t left = room - text_cols(head);
  if (nm && *nm && left > 1) {
    head += ' ';
    head += text_cut(nm, left - 1);
  }
  ttln = head + tail;
}

}  // namespace

int16_t izdsp(const char* tl, const reltyp* r) {
  // A new report waits at its page breaks, whatever the last one chose.
  if (!rptpnd) bkty = 'w';
  rptpnd = false;
  std::fprintf(otfp, "%s\n", ctlstg);
  mkttln(tl, r ? getprnm(r->rin) : nullptr, dspnow());
  return countdl(0);
}

int16_t countdl(int16_t inc) {
  if (bkty == 's') return 0;
  if (inc > 0) {
    int n = lncnt + inc;
    lncnt = static_cast<int16_t>(n < lnmx ? n : lnmx);
    if (n < lnmx) return 1;
    if (flty == 1 && bkty == 'w' && askrdr() == 0) return 0;
  }
  lncnt = static_cast<int16_t>(std::abs(int{inc}) + 3);
  // The screen shows no control character: a new page there begins on a new line.
  std::fprintf(otfp, flty == 1 ? "\n%s\n\n" : "\f%s\n\n", ttln.c_str());
  return -1;
}

int16_t askrdr() {
  if (flty != 1) return 1;
  for (;;) {
    std::fputs("Enter cr,c,s,h(help)\n", stdout);
    switch (getch()) {
      case 's':
        bkty = 's';
        return 0;
      case 'c':
        bkty = 'c';
        return 1;
      case 'h':
        std::fputs("ENTER: 's' to stop procesing.\n", stdout);
        std::printf("       'c' for continuous printing %s\n", "without breaks like this.");
        std::fputs("       'h'for this help screen\n", stdout);
        std::printf("       cr( <-Enter ) or anything else to %s\n", "print to the next break.");
        break;
      default:
        return 1;
    }
  }
}

int16_t tmdsp() {
  if (flty == 1) {
    std::fputs("Enter r to repeat with a different output option.", stdout);
    int k = getch();
    if (k == 'r' || k == 'R') {
      getprsp();
      bkty = 'r';
      rptpnd = true;
      return 0;
    }
    return 1;
  }
  endotfp();
  if (bkty == 'r') bkty = 'w';
  return 1;
}

const char* dspnow() {
  static char now[26];
  std::snprintf(now, sizeof now, "%.24s\n", local_datetime().c_str());
  return now;
}

void reset_output() {
  clsotfp();
  otfp = stdout;
  flty = 1;
  fmty = 1;
  lncnt = 0;
  lnmx = 24;
  bkty = 'w';
  std::memset(ctlstg, 0, sizeof ctlstg);
  ctlstg[0] = 15, ctlstg[1] = 27, ctlstg[2] = 48;
  ttln.clear();
  rptpnd = false;
}

}  // namespace kinkit

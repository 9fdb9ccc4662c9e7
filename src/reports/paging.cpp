/*
 * Keeps the line count of the current page and starts a new page, with its heading, when the next
 * lines do not fit. The control flow hangs on bkty in the shared output state: askrdr sets it to
 * 's' or 'c', countdl and cntfits obey it, and izdsp puts it back to 'w' unless tmdsp has just
 * asked for a repeat.
 */
#include "reports/paging.h"

#include <cstdlib>
#include <cstring>

#include "database/names_dates.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "reports/destination.h"

namespace kinkit {

output_state output;

namespace {

// ttln = title, blank, name, blank, date; the name is cut to fit.
void mkttln(const char* tl, const char* nm, const char* now) {
  // The date with its blank and newline takes 26 of the 79 characters, leaving 53 for title and
  // name. A title of 27 leaves 26: one blank and 25 characters of the name.
  std::string tail = " ";
  tail += now;
  std::size_t room = ttlmx - text_chars(tail);
  std::string head(text_cut(tl, room));
  std::size_t left = room - text_chars(head);
  if (nm && *nm && left > 1) {
    head += ' ';
    head += text_cut(nm, left - 1);
  }
  output.ttln = head + tail;
}

}  // namespace

int16_t izdsp(const char* tl, const reltyp* r) {
  // A new report waits at its page breaks, whatever the last one chose.
  if (!output.rptpnd) output.bkty = 'w';
  // Cleared once used, so the report after a repeat waits at its breaks again.
  output.rptpnd = false;
  std::fprintf(output.otfp, "%s\n", output.ctlstg);
  mkttln(tl, r ? getprnm(r->rin) : nullptr, dspnow());
  return countdl(0);
}

int16_t countdl(int16_t inc) {
  output_state& o = output;
  if (o.bkty == 's') return 0;
  if (inc > 0) {
    // The sum is held as int, so a large inc cannot overflow int16_t before the cap.
    int n = o.lncnt + inc;
    o.lncnt = static_cast<int16_t>(n < o.lnmx ? n : o.lnmx);
    if (n < o.lnmx) return 1;
    if (o.flty == 1 && o.bkty == 'w' && askrdr() == 0) return 0;
  }
  o.lncnt = static_cast<int16_t>(std::abs(int{inc}) + 3);
  // The screen shows no control character: a new page there begins on a new line.
  std::fprintf(o.otfp, o.flty == 1 ? "\n%s\n\n" : "\f%s\n\n", o.ttln.c_str());
  return -1;
}

bool cntfits() {
  output_state& o = output;
  if (o.bkty == 's' || o.lncnt + 1 >= o.lnmx) return false;
  ++o.lncnt;
  return true;
}

int16_t askrdr() {
  if (output.flty != 1) return 1;
  for (;;) {
    std::fputs("Enter cr,c,s,h(help)\n", stdout);
    switch (getch()) {
      case 's':
        output.bkty = 's';
        return 0;
      case 'c':
        output.bkty = 'c';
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
  if (output.flty == 1) {
    std::fputs("Enter r to repeat with a different output option.", stdout);
    int k = getch();
    if (k == 'r' || k == 'R') {
      getprsp(output);
      output.bkty = 'r';
      output.rptpnd = true;
      return 0;
    }
    return 1;
  }
  endotfp(output);
  if (output.bkty == 'r') output.bkty = 'w';
  return 1;
}

const char* dspnow() {
  std::snprintf(output.now, sizeof output.now, "%.24s\n", local_datetime().c_str());
  return output.now;
}

void reset_output() {
  // Must come before the assignment, which overwrites otfp and would lose an open stream.
  clsotfp(output);
  output = output_state{};
}

}  // namespace kinkit

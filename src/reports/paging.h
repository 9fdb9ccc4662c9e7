// Paged output: the output state and the protocol every report follows.
// izdsp begins a report with the control string and the first heading;
// countdl is asked before every line or block of lines (0: stop at once);
// tmdsp (reports/destination) ends the report, and while it returns 0 the
// report is made again. The destination dialogue sets the stream, the
// destination and the format here; nothing here calls back into it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "graph/relatives.h"

namespace kinkit {

/// Characters of a heading, its closing newline included.
constexpr std::size_t ttlmx = 79;

/// The output state: where report lines go and how they are paged.
struct output_state {
  std::FILE* otfp = stdout;       ///< where report lines go: the screen, the printer or a file
  int16_t flty = 1;               ///< destination: 1 screen, 2 printer, 3 disk file
  int16_t fmty = 1;               ///< last answer to the print-format menu
  int16_t lncnt = 0;              ///< lines used on the current page, heading included
  int16_t lnmx = 24;              ///< page length in lines
  char bkty = 'w';                ///< break type: 'w' wait, 'c' continuous, 's' stop, 'r' repeat
  char ctlstg[30] = {15, 27, 48};  ///< printer control string written at the head of a report
  std::string ttln;               ///< heading of the current report, repeated on every page
  bool rptpnd = false;            ///< the reader asked for a repeat: the next izdsp begins it
  char now[26] = {};              ///< the text dspnow gave last
};
/// The module's one output state.
extern output_state output;

/// Begins a report titled tl, naming relative r (or none); what countdl(0) gives.
int16_t izdsp(const char* tl, const reltyp* r);
/// The caller is about to write inc lines: 1 they fit, -1 a new page has been
/// begun for them, 0 stop (write nothing more). inc <= 0 always begins a page.
int16_t countdl(int16_t inc);
/// The reader prompt at a break on the screen: 0 the reader chose to stop.
int16_t askrdr();
/// "Www Mmm dd hh:mm:ss yyyy\n" of the platform clock; valid until the next call.
const char* dspnow();

}  // namespace kinkit

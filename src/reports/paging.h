// Paged output: the output state and the protocol every report follows.
// izdsp begins a report with the control string and the first heading;
// countdl is asked before every line or block of lines (0: stop at once);
// tmdsp ends the report, and while it returns 0 the report is made again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "graph/relatives.h"

namespace kinkit {

extern std::FILE* otfp;   // where report lines go: the screen, the printer or a file
extern int16_t flty;      // destination: 1 screen, 2 printer, 3 disk file
extern int16_t fmty;      // last answer to the print-format menu
extern int16_t lncnt;     // lines used on the current page, heading included
extern int16_t lnmx;      // page length in lines
extern char bkty;         // break type: 'w' wait, 'c' continuous, 's' stop, 'r' repeat
extern char ctlstg[30];   // printer control string written at the head of a report
// Heading of the current report, repeated on every page: at most 79
// characters, its closing newline included.
extern std::string ttln;

constexpr std::size_t ttlmx = 79;

// Begins a report titled tl, naming relative r (or none); what countdl(0) gives.
int16_t izdsp(const char* tl, const reltyp* r);
// The caller is about to write inc lines: 1 they fit, -1 a new page has been
// begun for them, 0 stop (write nothing more). inc <= 0 always begins a page.
int16_t countdl(int16_t inc);
// The reader prompt at a break on the screen: 0 the reader chose to stop.
int16_t askrdr();
// Ends a report: 0 when it must be made again on the newly chosen destination.
int16_t tmdsp();
// "Www Mmm dd hh:mm:ss yyyy\n", local time; valid until the next call.
const char* dspnow();

// Tests: the output state as at start-up (a printer or file stream is closed).
void reset_output();

}  // namespace kinkit

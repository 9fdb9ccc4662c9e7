// Paged output: the output state and the protocol every report follows.
// izdsp begins a report with the control string and the first heading;
// countdl is asked before every line or block of lines (0: stop at once);
// tmdsp ends the report, and while it returns 0 the report is made again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "graph/relatives.h"
#include "reports/output.h"

namespace kinkit {

/// Characters of a heading, its closing newline included.
constexpr std::size_t ttlmx = 79;

/// The module's one output state.
extern output_state output;

/// Begins a report titled tl, naming relative r (or none); what countdl(0) gives.
int16_t izdsp(const char* tl, const reltyp* r);
/// The caller is about to write inc lines: 1 they fit, -1 a new page has been
/// begun for them, 0 stop (write nothing more). inc <= 0 always begins a page.
int16_t countdl(int16_t inc);
/// Counts one line when it fits on the page as countdl(1) would count it,
/// with no break and nothing written: whether it did. When it does not, the
/// caller writes what it holds and asks countdl(1).
bool cntfits();
/// The reader prompt at a break on the screen: 0 the reader chose to stop.
int16_t askrdr();
/// Ends a report: 0 when it must be made again on the destination the
/// screen's reader has just chosen, else 1.
int16_t tmdsp();
/// "Www Mmm dd hh:mm:ss yyyy\n" of the platform clock; valid until the next call.
const char* dspnow();

/// Tests: the output state as at start-up (a printer or file stream is closed).
void reset_output();

}  // namespace kinkit

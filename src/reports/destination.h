// Where reports go and in which print format (task 9). The routines change
// the output state they are handed (paging's, reports/output.h); nothing
// here calls or includes paging.
#pragma once

#include <cstdint>
#include <string>

#include "reports/output.h"

namespace kinkit {

/// The destination menu.
inline constexpr const char* fls[4] = {"CHOOSE OUTPUT DESTINATION", "  1.implies screen",
                                       "  2.implies printer", "  3.implies disk file"};
/// The file-name prompt.
inline constexpr const char* fnm[1] = {"ENTER FILE NAME "};
/// The format menu.
inline constexpr const char* fms[5] = {"CHOOSE PRINT FORMAT", "  1.Normal font, 6 lines per inch",
                                       "  2.Condensed font, 8 lines per inch",
                                       "  3.Condensed font, 10 lines per inch",
                                       " cr(default) no change. Retain current format"};

/// Characters of a file name, dot and extension included.
constexpr int otfnmx = 39;
/// Characters of an extension.
constexpr int fexmx = 3;
/// The word-find trace, written while task 5 runs: no report file.
inline constexpr const char wdftrc[] = "tst.wdf";

/// The destination and print format dialogue. On return o.otfp is open for
/// writing and o.flty is 1, 2 or 3.
void getprsp(output_state& o);
/// A report has ended on the printer or a file: the printer takes it as a
/// job, a file has it on disk. A failure is shown with the next question.
void endotfp(output_state& o);
/// Closes the printer or file stream in o.otfp, if any (it is then the
/// screen's); a failure is shown with the next question.
void clsotfp(output_state& o);
/// Closes the printer or file stream in o.otfp, if any: empty, or why the
/// last report did not reach it.
std::string closeotfp(output_state& o);

}  // namespace kinkit

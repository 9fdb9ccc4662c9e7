// Where reports go and in which print format (task 9), and the end of a
// report on its destination. Sets the output state of reports/paging; the
// tie runs this way only.
#pragma once

#include <cstdio>
#include <string>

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

/// The dialogue's state.
struct destination_state {
  std::string otfn;         ///< the disk file in output.otfp
  bool closer_set = false;  ///< the stream is closed on the way out (registered once)
};
/// The module's one state object.
extern destination_state destination;

/// The destination and print format dialogue. On return output.otfp is
/// open for writing and output.flty is 1, 2 or 3.
void getprsp();
/// A report has ended on the printer or a file: the printer takes it as a
/// job, a file has it on disk. A failure is shown with the next question.
void endotfp();
/// Closes the printer or file stream in output.otfp, if any: it is then the screen's.
void clsotfp();
/// Ends a report: 0 when it must be made again on the newly chosen
/// destination (the screen's reader typed r), else 1.
int16_t tmdsp();
/// Tests: the output state as at start-up (a printer or file stream is closed).
void reset_output();

}  // namespace kinkit

// Where reports go and in which print format (task 9).
#pragma once

#include <cstdio>

namespace kinkit {

extern const char* const fls[4];  // destination menu
extern const char* const fnm[1];  // file-name prompt
extern const char* const fms[5];  // format menu

constexpr int otfnmx = 39;  // characters of a file name, dot and extension included
constexpr int fexmx = 3;    // characters of an extension

// The destination and print format dialogue. On return otfp is open for
// writing and flty is 1, 2 or 3.
void getprsp();
// A report has ended on the printer or a file: the printer takes it as a
// job, a file has it on disk. A failure is shown with the next question.
void endotfp();
// Closes the printer or file stream in otfp, if any: otfp is the screen's.
void clsotfp();

}  // namespace kinkit

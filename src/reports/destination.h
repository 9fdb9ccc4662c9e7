// Where reports go and in which print format (task 9).
#pragma once

#include <cstdio>

namespace kinkit {

extern const char* const fls[4];  // destination menu
extern const char* const fnm[1];  // file-name prompt
extern const char* const fms[5];  // format menu

// The destination and print format dialogue. On return otfp is open for
// writing and flty is 1, 2 or 3.
void getprsp();
// Closes the printer or file stream in otfp (if any): otfp is the screen again.
void clsotfp();
// The end of a report on the printer: the job goes to the printer now.
void endprjb();

}  // namespace kinkit

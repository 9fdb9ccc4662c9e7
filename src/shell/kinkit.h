// Start-up and the task loop.
#pragma once

#include <cstdint>

namespace kinkit {

/// The seed made from the clock: the low 16 bits of the seconds as a signed
/// number, remainder by 997 (-996 to 996).
int clock_seed(int64_t seconds);
/// One pass of the task loop: menu, task, 1-second pause. Returns the task
/// number handled (tskx); 0 ends the program (so does the end of input).
int16_t dotask();
/// The command line (kinkit [DIR], --help, --version), start-up, then the
/// task loop until task 0; exits with status 0, 2 for a bad command line.
[[noreturn]] int kinkit_main(int argc, char** argv);

}  // namespace kinkit

// Start-up and the task loop.
#pragma once

#include <cstdint>
#include <string>

#include "database/records.h"

#include "graph/relatives.h"

namespace kinkit {

/// The seed made from the clock: the low 16 bits of the seconds as a signed
/// number, remainder by 997 (-996 to 996).
int clock_seed(int64_t seconds);
/// One pass of the task loop: menu, task, 1-second pause. Returns the task
/// number handled; 0 ends the program (so does the end of input). A full
/// arena or pick list ends the program with its message and status 3.
int16_t dotask();
/// The loader's sink of the program: every line to standard output (flushed
/// after the closing count), the starting person's entry through dsprel.
ldsink ldconsole();
/// The command line (kinkit [DIR], --help, --version), start-up, then the
/// task loop until task 0; exits with status 0, 2 for a bad command line.
/// A database error ends the program as paferr does.
[[noreturn]] int kinkit_main(int argc, char** argv);
/// Writes a line of the record reader to standard output (its sink in the program).
void rdmsg(const std::string& line);
/// Ends the program for a database error: its text on standard output, its
/// reason on standard error ("kinkit: ..."), then its exit status.
[[noreturn]] void paferr(const paf_error& e);

}  // namespace kinkit

// The command line: kinkit [DIR], --help, --version.
#pragma once

#include <cstdio>
#include <string>

namespace kinkit {

// The installed sample database next to the program (bindir/../share/kinkit/sample,
// or a build folder's sample), or "" when there is none.
std::string findsmp(const std::string& exe);

// Reads the arguments: sets dbdir from DIR, or prints the help or the version
// to out, or an error to err. Returns -1 to go on, else the exit status.
int rdargs(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace kinkit

// The command line: kinkit [DIR], --help, --version, and the answers given
// without the menu: --find WORDS [DIR], --relate A B [DIR].
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kinkit {

// The installed sample database next to the program (bindir/../share/kinkit/sample,
// or a build folder's sample), or "" when there is none.
std::string findsmp(const std::string& exe);

/// What the command line asks besides the menu: 0 the menu, 'f' --find, 'r' --relate.
struct cmdltyp {
  char mode = 0;
  std::vector<std::string> args;   ///< the words, or the two persons
};
/// The command line as rdargs read it.
extern cmdltyp cmdl;

/// Runs --find or --relate on the open database; returns the exit status.
int runcmd(std::FILE* out, std::FILE* err);

// Reads the arguments: sets dbdir from DIR, or prints the help or the version
// to out, or an error to err. Returns -1 to go on, else the exit status.
int rdargs(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace kinkit

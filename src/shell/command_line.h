// The command line: kinkit [DIR], --help, --version, and the answers given
// without the menu: --find WORDS [DIR], --relate A B [DIR].
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kinkit {

/// The installed sample database next to the program (bindir/../share/kinkit/sample,
/// or a build folder's sample), or "" when there is none.
std::string findsmp(const std::string& exe);

/// What the command line asks.
struct cmdltyp {
  int status = -1;                 ///< -1 go on; else the exit status to end with at once
  char mode = 0;                   ///< 0 the menu, 'f' --find, 'r' --relate
  std::vector<std::string> args;   ///< the words, or the two persons
};

/// Reads the arguments: sets dbdir from DIR, or prints the help or the
/// version to out, or an error to err (status 0 or 2).
cmdltyp rdargs(int argc, char** argv, std::FILE* out, std::FILE* err);
/// Runs the --find or --relate of c on the open database; returns the exit status.
int runcmd(const cmdltyp& c, std::FILE* out, std::FILE* err);

}  // namespace kinkit

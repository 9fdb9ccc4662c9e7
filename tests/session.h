// Helpers for tests that drive the dialogue with a typed-ahead script:
// in this process on the memory console, or through the real program.
#pragma once

#include <string>
#include <vector>

namespace kinkit {

// A fresh dialogue: the memory console, cleared; the token queue, the
// diagnostic switches and the output state as at start-up; `input` as
// everything the user types.
void start_dialogue(const std::string& input);

// Writes kinkit.cfg and four empty database files into dir (created).
void make_empty_database(const std::string& dir);

struct session_result {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;  // standard output
};

// Runs the program (KINKIT_BIN) in dir with `input` on standard input and
// KINKIT_NOPAUSE=1, plus env ("NAME=value" entries). With an empty dir it
// runs in a new folder holding an empty database.
session_result run_kinkit(const std::string& input, const std::string& dir = "",
                          const std::vector<std::string>& env = {});

// A new empty folder under the system's temporary directory.
std::string make_temp_dir();

}  // namespace kinkit

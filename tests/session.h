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
  std::string err;  // standard error, where kept apart (run_kinkit_args)
};

// Runs the program (KINKIT_BIN) in dir with `input` on standard input and
// KINKIT_NOPAUSE=1, plus env ("NAME=value" entries). With an empty dir it
// runs in a new folder holding an empty database.
session_result run_kinkit(const std::string& input, const std::string& dir = "",
                          const std::vector<std::string>& env = {});

// Runs the program in cwd with the command-line arguments args, input on
// standard input and KINKIT_NOPAUSE=1; standard output and standard error
// are kept apart, in files beside cwd rather than in it.
session_result run_kinkit_args(const std::string& cwd, const std::vector<std::string>& args,
                               const std::string& input = "0\n");

// The standard output of the shell command cmd.
std::string command_output(const std::string& cmd);

// A new empty folder under the system's temporary directory.
std::string make_temp_dir();

// Sets (or, with nullptr, unsets) an environment variable until scope end.
struct scoped_env {
  scoped_env(const char* name, const char* value);
  ~scoped_env();
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;
  std::string name, old;
  bool had = false;
};

// Runs in another folder until scope end.
struct scoped_cwd {
  explicit scoped_cwd(const std::string& dir);
  ~scoped_cwd();
  scoped_cwd(const scoped_cwd&) = delete;
  scoped_cwd& operator=(const scoped_cwd&) = delete;
  std::string old;
};

}  // namespace kinkit

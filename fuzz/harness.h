// What the in-process fuzz targets share: a way back from the exit path, a
// standard output that counts and drops what is written, a scratch folder
// as the current directory, and the sample family as a database in memory.
#pragma once

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "database/database.h"
#include "import/encoding.h"
#include "import/mapping.h"
#include "import/reader.h"
#include "import/writer.h"
#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "platform/platform.h"
#include "shell/kinkit.h"
#include "wordfind/parameters.h"

namespace fuzzhost {

/// Thrown by the stop routine: the program would have ended here.
struct stopped {};

/// Bytes written to standard output since the count was last cleared.
inline size_t outbytes = 0;

/// The write of counting_stream.
inline ssize_t count_write(void*, const char*, size_t n) {
  outbytes += n;
  return static_cast<ssize_t>(n);
}

/// A stream that counts what is written to it and keeps nothing.
inline std::FILE* counting_stream() {
  cookie_io_functions_t io{};
  io.write = count_write;
  std::FILE* f = fopencookie(nullptr, "w", io);
  if (!f) std::abort();
  return f;
}

/// The stop routine of every target.
[[noreturn]] inline void leave_stop() { throw stopped{}; }

inline std::string scratch;   // the current directory while an input runs
inline std::string home;      // the current directory otherwise (libFuzzer's paths)

/// Removes everything the last input made in the scratch folder.
inline void clear_scratch() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(scratch, ec)) std::filesystem::remove_all(e.path(), ec);
}

/// Removes the scratch folder (at exit).
inline void remove_scratch() {
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}

/// Runs an input in the scratch folder until scope end, then empties it.
struct in_scratch {
  in_scratch() {
    if (chdir(scratch.c_str()) != 0) std::abort();
  }
  ~in_scratch() {
    clear_scratch();
    if (chdir(home.c_str()) != 0) std::abort();
  }
  in_scratch(const in_scratch&) = delete;
  in_scratch& operator=(const in_scratch&) = delete;
};

/// What a run keeps from task to task (the last starting person, limits and
/// word-find parameters): taken at set-up, put back before every input, so
/// an input runs as from start-up whatever ran before it.
struct runstate {
  int16_t sbjrin, upmx, dwmx, xb, yb, n2do, n2try, npss, orn;
  static runstate now() {
    namespace k = kinkit;
    return {k::run_parameters.sbjrin, k::graph.upmx,    k::graph.dwmx,
            k::puzzle.xb,             k::puzzle.yb,     k::puzzle.n2do,
            k::puzzle.n2try,          k::puzzle.npss,   k::puzzle.orn};
  }
  void put() const {
    namespace k = kinkit;
    k::run_parameters.sbjrin = sbjrin, k::graph.upmx = upmx, k::graph.dwmx = dwmx;
    k::puzzle.xb = xb, k::puzzle.yb = yb, k::puzzle.n2do = n2do;
    k::puzzle.n2try = n2try, k::puzzle.npss = npss, k::puzzle.orn = orn;
  }
};
inline runstate startup;

/// The set-up of every target: stop() throws `stopped` instead of exiting,
/// standard output counts, a new scratch folder is made, pauses are
/// skipped and the clock stands still.
inline void setup() {
  kinkit::on_stop(leave_stop);
  kinkit::paf.msg = kinkit::rdmsg;   // the reader's lines on standard output, as in the program
  std::fflush(stdout);
  stdout = counting_stream();
  char dir[] = "/tmp/kinkit_fuzzXXXXXX";
  if (!mkdtemp(dir)) std::abort();
  scratch = dir;
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) std::abort();
  home = cwd;
  std::free(cwd);
  std::atexit(remove_scratch);
  setenv("KINKIT_NOPAUSE", "1", 1);
  kinkit::clock_set(1000000000);
  startup = runstate::now();
}

/// The four database images of the sample family, imported in memory.
inline void sample_images(std::string img[4]) {
  std::ifstream in(KINKIT_SOURCE_DIR "/sample/family.ged", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string raw = ss.str();
  if (raw.empty()) std::abort();
  kinkit::gedfile f;
  kinkit::gedlog log;
  kinkit::gedread(kinkit::geddecode(raw).txt, f, log);
  kinkit::impdb db;
  if (!kinkit::gedmap(f, db, log).empty()) std::abort();
  kinkit::pafimages(db, img);
}

}  // namespace fuzzhost

#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kinkit {

namespace {

// The routines stop() runs, in the order registered.
struct exitpath_state {
  std::vector<void (*)()> routines;
};
exitpath_state exitpath;

}  // namespace

void on_stop(void (*fn)()) { exitpath.routines.push_back(fn); }

void stop(int status) {
  for (auto it = exitpath.routines.rbegin(); it != exitpath.routines.rend(); ++it) (*it)();
  const int ferr = std::fflush(nullptr) != 0 ? errno : 0;
  // A run that would end well but lost what it wrote (a full disk) says so.
  int err = stdout_error();
  if (!err && std::ferror(stdout)) err = ferr ? ferr : EIO;
  if (status == 0 && err) {
    std::fprintf(stderr, "kinkit: cannot write standard output: %s\n", std::strerror(err));
    status = 1;
  }
  std::exit(status);
}

void abnormal_stop() {
  std::fputs("Abnormal program termination\n", stdout);
  stop(3);
}

}  // namespace kinkit

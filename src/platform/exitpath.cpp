#include "platform/platform.h"

#include <cstdlib>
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
  std::fflush(nullptr);
  std::exit(status);
}

void abnormal_stop() {
  std::fputs("Abnormal program termination\n", stdout);
  stop(3);
}

}  // namespace kinkit

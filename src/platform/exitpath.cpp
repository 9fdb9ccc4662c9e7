#include "platform/platform.h"

#include <cstdlib>
#include <vector>

namespace kinkit {

namespace {
std::vector<void (*)()>& stop_routines() {
  static std::vector<void (*)()> v;
  return v;
}
}  // namespace

void on_stop(void (*fn)()) { stop_routines().push_back(fn); }

void stop(int status) {
  for (auto it = stop_routines().rbegin(); it != stop_routines().rend(); ++it) (*it)();
  std::fflush(nullptr);
  std::exit(status);
}

void abnormal_stop() {
  std::fputs("Abnormal program termination\n", stdout);
  stop(3);
}

}  // namespace kinkit

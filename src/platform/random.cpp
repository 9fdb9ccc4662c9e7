#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace kinkit {

// A small linear congruential generator, the same on every machine.
static uint32_t rnd_state = 1;

void seed_random(int seed) { rnd_state = static_cast<uint32_t>(seed); }

int random15() {
  rnd_state = rnd_state * 1103515245u + 12345u;
  return static_cast<int>((rnd_state >> 16) & 0x7fff);
}

int startup_seed(int clock_seed) {
  const char* s = std::getenv("KINKIT_SEED");
  if (!s || !*s) return clock_seed;
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(s, &end, 10);
  if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return clock_seed;
  return static_cast<int>(n);
}

}  // namespace kinkit

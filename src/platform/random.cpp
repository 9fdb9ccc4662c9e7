/*
 * Steps one process-wide generator state that seed_random sets and random15 advances, with
 * startup_seed choosing the seed.
 */
#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace kinkit {

namespace {

// A small linear congruential generator, the same on every machine.
struct random_state {
  uint32_t rnd_state = 1;
};
random_state rnd;

}  // namespace

void seed_random(int seed) { rnd.rnd_state = static_cast<uint32_t>(seed); }

int random15() {
  // Unsigned arithmetic wraps modulo 2^32: seed 1 gives 1103527590, whose upper bits yield 16838.
  rnd.rnd_state = rnd.rnd_state * 1103515245u + 12345u;
  return static_cast<int>((rnd.rnd_state >> 16) & 0x7fff);
}

int startup_seed(int clock_seed) {
  const char* s = std::getenv("KINKIT_SEED");
  if (!s || !*s) return clock_seed;
  char* end = nullptr;
  // Cleared because strtol leaves errno alone on success.
  errno = 0;
  long n = std::strtol(s, &end, 10);
  if (errno != 0 || *end != '\0' || n < INT32_MIN || n > INT32_MAX) return clock_seed;
  return static_cast<int>(n);
}

}  // namespace kinkit

#include "platform/platform.h"

namespace kinkit {

// A small linear congruential generator, the same on every machine.
static uint32_t rnd_state = 1;

void seed_random(int seed) { rnd_state = static_cast<uint32_t>(seed); }

int random15() {
  rnd_state = rnd_state * 1103515245u + 12345u;
  return static_cast<int>((rnd_state >> 16) & 0x7fff);
}

}  // namespace kinkit

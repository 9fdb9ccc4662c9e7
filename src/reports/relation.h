// How two persons are related: the first person's relatives are loaded with
// growing limits until the second is among them, and every way the second
// was reached is said in words with the persons it was reached through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinkit {

/// Widest limits tried, up and down together.
constexpr int16_t rshpmx = 32;

/// Relatives a load may make before wider limits are no longer tried (each
/// wider load makes several times as many).
constexpr int32_t rshpbdg = 500000;

/// The lines saying how b is related to a, one per path, shortest first;
/// one line saying so when there is none within rshpmx generations (or
/// within the limit where a load passed rshpbdg relatives). Loads
/// quietly; the graph then holds a's relatives. Empty when a names no person.
std::vector<std::string> rshplns(int16_t a, int16_t b);
/// Task 6: asks the two persons and reports how they are related.
void dsprshp();

}  // namespace kinkit

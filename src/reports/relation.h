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

/// The lines saying how b is related to a, one per path, shortest first;
/// one line saying so when there is none within rshpmx generations. Loads
/// quietly; the graph then holds a's relatives. Empty when a names no person.
std::vector<std::string> rshplns(int16_t a, int16_t b);
/// Task 6: asks the two persons and reports how they are related.
void dsprshp();

}  // namespace kinkit

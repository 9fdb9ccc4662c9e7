// A person's ancestors numbered the standard way (the person 1, the father
// of n 2n, the mother 2n + 1), read from the database files: the list of
// task 7, and the parents that the pedigree chart draws.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kinkit {

/// Ancestral generations at most.
constexpr int16_t ancmx = 30;

/// One entry of the list: number n is person rin, in generation gen (the
/// person 1); see is the first number of a person reached before, else 0.
struct ancent {
  int64_t n = 0;    ///< the entry's number (the person 1)
  int16_t rin = 0;  ///< the person
  int16_t gen = 0;  ///< generation, the person's own 1
  int64_t see = 0;  ///< first number of a person reached before, else 0
  /// Same number, person, generation and reference.
  bool operator==(const ancent&) const = default;
};

/// The father and mother of rin as the files hold them (0: not on file).
std::pair<int16_t, int16_t> prnts(int16_t rin);
/// The entries of rin and its ancestors up to gens generations above it,
/// by generation and number. A person reached again is listed with see set
/// and its ancestors are not listed again.
std::vector<ancent> ahntfl(int16_t rin, int16_t gens);
/// Writes the list through the paged output; 0 when the reader stopped.
int wrancs(const std::vector<ancent>& es);
/// Task 7: asks the person and the generations, then lists the ancestors.
void dspancs();

}  // namespace kinkit

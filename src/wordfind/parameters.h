// The word-find parameters and their dialogue. They keep their values for the
// rest of the run, so a later word-find task starts from the values last set.
#pragma once

#include <cstdint>

#include "wordfind/grid.h"

namespace kinkit {

extern int16_t n2do;   // names to place in each puzzle
extern int16_t n2try;  // most relatives drawn for one puzzle
extern int16_t npss;   // puzzles to make
extern int16_t orn;    // direction of the last placement attempt

constexpr int16_t nmsmx = 200;  // names one puzzle can list
constexpr int16_t pssmx = 99;   // charts of one task

// The parameter dialogue, the yellow placing screen, the grid cleared and
// its lines made.
void izwfnd();

}  // namespace kinkit

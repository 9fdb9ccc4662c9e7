// Task 5: word-find puzzles of relatives' names, each printed as four pages:
// the chart, the names with their relationships, and two solutions.
#pragma once

#include <cstdint>

#include "graph/relatives.h"
#include "wordfind/grid.h"
#include "wordfind/parameters.h"

namespace kinkit {

/// Task 5: asks the person, the generations and the puzzles' sizes, then makes
/// npss puzzles, each shown (again while the reader asks).
void wdfnd();
/// The pick list of relatives, weighted towards the near ones.
void bldprpl();
/// Places up to n2do names of relatives drawn from the pick list (at most n2try draws).
void mkplze();
/// Fills every empty cell with a random small letter.
void rfill();
/// The chart and the names list; 0 when the reader stopped.
int16_t prplze();
/// The two solution charts; 0 when the reader stopped.
int16_t prsolu();

}  // namespace kinkit

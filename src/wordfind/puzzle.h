// Task 5: word-find puzzles of relatives' names, each printed as four pages:
// the chart, the names with their relationships, and two solutions.
#pragma once

#include <cstdint>

#include "graph/relatives.h"
#include "wordfind/grid.h"
#include "wordfind/parameters.h"

namespace kinkit {

void wdfnd();
void bldprpl();
void mkplze();
void rfill();
// The chart and the names list; 0 when the reader stopped.
int16_t prplze();
// The two solution charts; 0 when the reader stopped.
int16_t prsolu();

}  // namespace kinkit

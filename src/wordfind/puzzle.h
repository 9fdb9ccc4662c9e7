// Task 5: word-find puzzles of relatives' names, each printed as four pages:
// the chart, the names with their relationships, and two solutions.
#pragma once

#include <cstdint>

#include "graph/relatives.h"
#include "wordfind/grid.h"
#include "wordfind/parameters.h"

namespace kinkit {

constexpr int wfnmsz = 60;             // a name of up to 59 characters
extern wfch wfnme[wfnmsz];             // the name being placed, blanks removed
extern reltyp* rllist[nmsmx];          // relatives placed, in order of placing
extern int16_t nbhits;                 // names placed in this puzzle
extern int16_t nbtries;                // relatives drawn for it
extern int16_t pss;                    // this puzzle, 1 to npss

void wdfnd();
void bldprpl();
void mkplze();
void rfill();
// The chart and the names list; 0 when the reader stopped.
int16_t prplze();
// The two solution charts; 0 when the reader stopped.
int16_t prsolu();

}  // namespace kinkit

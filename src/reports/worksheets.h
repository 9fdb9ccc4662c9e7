// Descendant worksheets (task 1): data sheets on which relatives fill in
// missing dates, places, spouses and notes by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/relatives.h"

namespace kinkit {

// Birth year (or its estimate) of the person last shown at each level;
// level 0 stays 0. Grows with the depth of the worksheet.
extern std::vector<int16_t> lvbyr;

void dspwks();   // task 1
void wwsttl(const reltyp* r);
int wrfwks(int lv, const reltyp* r);
int wwsrel(int lv, const char* pfx, const char* tl, const reltyp* r);
void wssspe(const char* pfx, const reltyp* r, int16_t mrin);

}  // namespace kinkit

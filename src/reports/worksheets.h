// Descendant worksheets (task 1): data sheets on which relatives fill in
// missing dates, places, spouses and notes by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/relatives.h"

namespace kinkit {

/// Task 1: asks the person and the generations, then writes the worksheets.
void dspwks();
/// The explanation below the heading (r, the starting person, is not used).
void wwsttl(const reltyp* r);
/// Relative r at level lv (1 the starting person), its families and their
/// children below it: 1 go on, 0 the reader stopped. lvbyr, the report's
/// own, holds the birth year (or its estimate) of the person last shown at
/// each level; level 0 stays 0, and it grows with the depth of the worksheet.
int wrfwks(int lv, const reltyp* r, std::vector<int16_t>& lvbyr);
/// The person block of r: its line, birth and death, notes and notes area;
/// sets lvbyr[lv] to the birth year or its estimate. 0 when the reader stopped.
int wwsrel(int lv, const char* pfx, const char* tl, const reltyp* r, std::vector<int16_t>& lvbyr);
/// The spouse block of family mrin (0: an empty one to fill in) with spouse
/// r (null: blanks), written whole whatever the reader chose.
void wssspe(const char* pfx, const reltyp* r, int16_t mrin);

}  // namespace kinkit

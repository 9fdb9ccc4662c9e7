// Lists of the loaded relatives: the descendant list (task 2), the relatives
// alphabetically (task 3) and the dump (task 11). Routines that write
// return 1 to go on and 0 when the reader has stopped.
#pragma once

#include <cstdint>

#include "graph/relatives.h"

namespace kinkit {

void dspdnds();   // task 2
/// One descendant at level lv: in full where first written, else a pointer up.
int wrdnds(int lv, const reltyp* r);
/// Person line and birth, then "See above" when `above`, else death and notes.
int shwrel(const char* pfx, const char* tl, const reltyp* r, bool above);
/// One family's marriage line and its spouse (see above when already written).
int shwspe(const char* pfx, const reltyp* r, int16_t mrin);

void aphlsrls();  // task 3
int dsprel(const reltyp* r);
int shwmrs(const char* pfx, const reltyp* r);

void dumprls();   // task 11: every relative in load order, with its term

}  // namespace kinkit

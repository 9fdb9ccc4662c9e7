// Lists of the loaded relatives: the descendant list (task 2), the relatives
// alphabetically (task 3) and the dump (task 11). Routines that write
// return 1 to go on and 0 when the reader has stopped.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/relatives.h"

namespace kinkit {

/// What the descendant list has written so far, by record number.
struct dndslist {
  std::vector<bool> full = std::vector<bool>(65536);   ///< whole entry (families and children too) above
  std::vector<bool> shown = std::vector<bool>(65536);  ///< lines above at all (as a descendant or a spouse)
};
/// The lists' state.
struct lists_state {
  dndslist dnds;  ///< the descendant list being written
};
/// The module's one state object.
extern lists_state lists;

/// Task 2: asks the person and the generations, then lists the descendants.
void dspdnds();
/// One descendant at level lv: in full where first written, else a pointer up.
int wrdnds(int lv, const reltyp* r);
/// Person line and birth, then "See above" when `above`, else death and notes.
int shwrel(const char* pfx, const char* tl, const reltyp* r, bool above);
/// One family's marriage line and its spouse (see above when already written).
int shwspe(const char* pfx, const reltyp* r, int16_t mrin);

/// Task 3: asks the person and the limits, then lists the relatives alphabetically.
void aphlsrls();
/// The entry of r in the alphabetical list: name, one line per instance
/// with its term, families, birth, death and notes; 0 when the reader stopped.
int dsprel(const reltyp* r);
/// The families of r, one "married(n) spouse  date,place" line each; 0 when the reader stopped.
int shwmrs(const char* pfx, const reltyp* r);

/// Task 11: every relative in load order, with its term.
void dumprls();

}  // namespace kinkit

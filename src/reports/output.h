// The output state: where report lines go and how they are paged. Paging
// owns the one instance (`output`, reports/paging.h); the destination
// dialogue (reports/destination.h) is handed it to change.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kinkit {

/// Where report lines go and how they are paged.
struct output_state {
  std::FILE* otfp = stdout;        ///< where report lines go: the screen, the printer or a file
  int16_t flty = 1;                ///< destination: 1 screen, 2 printer, 3 disk file
  int16_t fmty = 1;                ///< last answer to the print-format menu
  int16_t lncnt = 0;               ///< lines used on the current page, heading included
  int16_t lnmx = 24;               ///< page length in lines
  char bkty = 'w';                 ///< break type: 'w' wait, 'c' continuous, 's' stop, 'r' repeat
  char ctlstg[30] = {15, 27, 48};  ///< printer control string written at the head of a report
  std::string ttln;                ///< heading of the current report, repeated on every page
  std::string otfn;                ///< the disk file in otfp (flty 3)
  bool rptpnd = false;             ///< the reader asked for a repeat: the next izdsp begins it
  char now[26] = {};               ///< the text dspnow gave last
};

}  // namespace kinkit

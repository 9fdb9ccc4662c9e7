// The diagnostic switches, set by task 10 and read wherever a trace is shown.
#pragma once

#include <cstdint>

namespace kinkit {

/// The diagnostic switches: 0 off, 1 on.
struct diag_state {
  int16_t showinp = 0;  ///< every record read, and the load's trace
  int16_t showmen = 0;  ///< set by task 10; nothing reads it
  int16_t showdup = 0;  ///< set by task 10; nothing reads it
  int16_t showqz = 0;   ///< the trivia game's weights and scores
  int16_t showwdf = 0;  ///< the word-find placement, step by step
};
/// The switches of this run.
extern diag_state diag;

}  // namespace kinkit

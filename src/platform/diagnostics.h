// Global data shared across the program.
#pragma once

#include <cstdint>

namespace kinkit {

// Diagnostic switches, set by task 10.
extern int16_t showinp;
extern int16_t showmen;
extern int16_t showdup;
extern int16_t showqz;
extern int16_t showwdf;

}  // namespace kinkit

#include "platform/diagnostics.h"

namespace kinkit {

int16_t showinp = 0;
int16_t showmen = 0;
int16_t showdup = 0;
int16_t showqz = 0;
int16_t showwdf = 0;

}  // namespace kinkit

// Loading the relatives generation by generation, and the alphabetical
// name index over them.
#pragma once

#include <cstdint>

#include "graph/relatives.h"

namespace kinkit {

// Generation limits of the load: ancestral and descendant generations.
extern int16_t upmx;
extern int16_t dwmx;
/// 1: a load writes no progress or closing line and takes no pause.
extern int16_t ldqt;

void getrls(int16_t umx, int16_t dmx);
void getmchn(reltyp* r, int16_t skp);
void getspse(reltyp* r, mrrtyp* f);
void getcchn(int16_t c, reltyp* r, mrrtyp* f, int16_t skp);
void getprn(reltyp* c);

constexpr int nsrtne = 28;
extern reltyp* nsrtix[nsrtne];
int nmbkt(const char* key);   // bucket of a name by its sort key
void srtnms();
char* mkrf(const char* tx);   // heap copy, lives until the next load

}  // namespace kinkit

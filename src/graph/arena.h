// The arena that holds the records of the relative graph and their texts.
// Everything taken lives until arnclr(); exhausted memory ends the program.
#pragma once

#include <cstddef>

namespace kinkit {

extern size_t arnmx;          // capacity in bytes

void* arnget(size_t n);       // n bytes, aligned for any record
size_t arnused();
size_t arnleft();
void arnclr();                // releases everything taken (a new load)

}  // namespace kinkit

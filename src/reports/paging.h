// Report output.
#pragma once

#include <cstdio>

namespace kinkit {

extern std::FILE* otfp;   // where report lines go; standard output at start

}  // namespace kinkit

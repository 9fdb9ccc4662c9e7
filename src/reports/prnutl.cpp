#include "reports/prnutl.h"

namespace kinkit {

std::FILE* otfp = stdout;

}  // namespace kinkit

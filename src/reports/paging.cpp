#include "reports/paging.h"

namespace kinkit {

std::FILE* otfp = stdout;

}  // namespace kinkit

#include "reports/showrls.h"

namespace kinkit {

void dumprls() {}

}  // namespace kinkit

#include "platform/diagnostics.h"

namespace kinkit {

diag_state diag;

}  // namespace kinkit

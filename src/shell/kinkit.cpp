#include "shell/kinkit.h"

#include "platform/platform.h"

namespace kinkit {

int kinkit_main() {
  stop(0);
}

}  // namespace kinkit

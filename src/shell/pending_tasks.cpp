// Tasks not built yet: each returns to the task menu at once.
#include "shell/tasks.h"

namespace kinkit {

void wdfnd() {}

}  // namespace kinkit

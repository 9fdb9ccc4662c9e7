// Tasks not built yet: each returns to the task menu at once.
#include "shell/tasks.h"

namespace kinkit {

void quiz() {}
void wdfnd() {}

}  // namespace kinkit

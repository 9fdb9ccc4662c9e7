// Tasks not built yet: each returns to the task menu at once.
#include "shell/tasks.h"

namespace kinkit {

void dspwks() {}
void dspdnds() {}
void aphlsrls() {}

}  // namespace kinkit

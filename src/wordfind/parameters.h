// The word-find parameters' dialogue. The parameters (members of `puzzle`)
// keep their values for the rest of the run, so a later word-find task
// starts from the values last set.
#pragma once

#include <cstdint>

#include "wordfind/grid.h"

namespace kinkit {

/// The parameter dialogue, the yellow placing screen, the grid cleared and
/// its lines made.
void izwfnd();

}  // namespace kinkit

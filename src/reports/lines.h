// Line writers of the reports.
#pragma once

#include "graph/relatives.h"

namespace kinkit {

// Diagnostic line of the relatives dump; records are identified by their
// load-order numbers (0: none).
void dmprid(const char* pfx, const char* tl, const reltyp* r);

}  // namespace kinkit

// Events: the place text and the date and place of an event.
#pragma once

#include "database/records.h"

namespace kinkit {

// ",Town,County STATE Land" ("" when no part is recorded); valid until the
// next call.
const char* getplnm(const eventstr& e);
// Date text into dt (13 bytes or more) and place text into pl (81 or more);
// empty texts when e is null, and then year, month and day keep their values.
void getev(const eventstr* e, char* dt, char* pl);

}  // namespace kinkit

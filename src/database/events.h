// Events: the place text and the date and place of an event.
#pragma once

#include <string>

#include "database/names_dates.h"
#include "database/records.h"

namespace kinkit {

/// The date and place of an event.
struct evtyp {
  dttyp dt;         ///< the date, as convdate gives it
  std::string pl;   ///< the place, as getplnm gives it
};

/// ",Town,County STATE Land" ("" when no part is recorded).
std::string getplnm(const eventstr& e);
/// The date and place of e; empty texts and a zero date when e is null.
evtyp getev(const eventstr* e);

}  // namespace kinkit

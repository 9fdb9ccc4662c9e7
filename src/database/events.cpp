#include "database/events.h"

namespace kinkit {

std::string getplnm(const eventstr& e) {
  std::string pl;  // up to 80 characters
  if (e.plx1 == 0 && e.plx2 == 0 && e.plx3 == 0 && e.plx4 == 0) return pl;
  pl.reserve(80);   // one allocation, not one for each part that outgrows it
  rdccnm(pl, ",", e.plx1);
  rdccnm(pl, ",", e.plx2);
  rdccnm(pl, " ", -e.plx3);
  rdccnm(pl, " ", e.plx4);
  return pl;
}

evtyp getev(const eventstr* e) {
  if (!e) return {};
  return {convdate(e->evdate), getplnm(*e)};
}

}  // namespace kinkit

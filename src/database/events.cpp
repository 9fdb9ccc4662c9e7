#include "database/events.h"

#include <cstring>
#include <string>

#include "database/names_dates.h"

namespace kinkit {

const char* getplnm(const eventstr& e) {
  static std::string pl;  // up to 80 characters
  pl.clear();
  if (e.plx1 == 0 && e.plx2 == 0 && e.plx3 == 0 && e.plx4 == 0) return pl.c_str();
  rdccnm(pl, ",", e.plx1);
  rdccnm(pl, ",", e.plx2);
  rdccnm(pl, " ", -e.plx3);
  rdccnm(pl, " ", e.plx4);
  return pl.c_str();
}

void getev(const eventstr* e, char* dt, char* pl) {
  if (!e) {
    dt[0] = '\0';
    pl[0] = '\0';
    return;
  }
  const char* d = convdate(e->evdate);
  std::memcpy(dt, d, std::strlen(d) + 1);
  const char* p = getplnm(*e);
  std::memcpy(pl, p, std::strlen(p) + 1);
}

}  // namespace kinkit

// GEDCOM dates, read into year, month and day and packed as date4.
#pragma once

#include <string_view>

#include "database/records.h"

namespace kinkit {

struct geddate {
  int year = 0;   // 0: no date; negative before the year 1
  int month = 0;  // 0: none; 1..12, or 1..13 in the French and Hebrew calendars
  int day = 0;    // 0: none
};

// Reads a date value: exact, month and year, or year; qualified (ABT, EST,
// CAL, BEF, AFT, INT) it gives its date; a range (BET .. AND, FROM .. TO) its
// first date; a dual year (1750/51) its first year; a calendar escape is
// read past and the date taken as written. False when nothing fits a
// year of -2048..2047 (0 excluded).
bool gedrddate(std::string_view val, geddate& d);

date4 pkdate(const geddate& d);

}  // namespace kinkit

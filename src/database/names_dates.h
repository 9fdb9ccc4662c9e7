// Names and dates made from records: display and puzzle names, date texts.
#pragma once

#include <cstdint>
#include <string>

#include "database/records.h"

namespace kinkit {

// Parts of the date decoded last by convdate.
extern int16_t year;
extern int16_t month;
extern int16_t day;
extern const char mos[12][4];

// Append sep, then name record |nn| (in capitals when nn < 0; nothing more
// when nn is 0). The number is taken wide so that -(-32768) stays positive.
void rdccnm(std::string& txt, const char* sep, int nn);
// As rdccnm, but only the first character of the name.
void rdccintl(std::string& txt, const char* sep, int nn);

// Display name "SURNAME,given given given" and puzzle name "GIVENISURNAME" of
// individual rin, or of the record in inrc when rin <= 0. Valid until the
// next call of the same routine.
const char* getprnm(int16_t rin);
const char* getflnm(int16_t rin);
// Date text ("5 JAN 1900", "" when the year is 0), with the qualifier of
// the fourth byte ("abt 1762", "~12 MAR 1830"); sets year, month, day.
const char* convdate(const date4& d);

}  // namespace kinkit

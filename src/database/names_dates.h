// Names and dates made from records: display and puzzle names, date texts.
#pragma once

#include <cstdint>
#include <string>

#include "database/records.h"

namespace kinkit {

/// Month abbreviations of the date texts, "JAN".."DEC".
extern const char mos[12][4];

/// A packed date decoded by convdate: its text and its parts.
struct dttyp {
  char tx[13] = {};   ///< "5 JAN 1900", "abt 1762", "" when the year is 0
  int16_t year = 0;    ///< 0: no date
  int16_t month = 0;   ///< 1..12; other values as stored
  int16_t day = 0;     ///< 0: none
};

/// Appends sep, then name record |nn| (in capitals when nn < 0; nothing more
/// when nn is 0). The number is taken wide so that -(-32768) stays positive.
void rdccnm(std::string& txt, const char* sep, int nn);
/// As rdccnm, but only the first character of the name.
void rdccintl(std::string& txt, const char* sep, int nn);

/// Whether every name record of in's display name is held in memory, so
/// that forming it reads nothing from the file and says nothing.
bool prnmmem(const indvstr& in);
/// Display name "SURNAME,given given given" of individual rin, or of the
/// record in paf.inrc when rin <= 0. Valid until the next call.
const char* getprnm(int16_t rin);
/// Puzzle name "GIVENISURNAME" of individual rin, or of the record in
/// paf.inrc when rin <= 0. Valid until the next call.
const char* getflnm(int16_t rin);
/// Date text ("5 JAN 1900", "" when the year is 0), with the qualifier of
/// the fourth byte ("abt 1762", "~12 MAR 1830"), and its year, month, day.
dttyp convdate(const date4& d);

}  // namespace kinkit

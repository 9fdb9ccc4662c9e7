// Dates of a GEDCOM file, read into year, month, day and qualifier and packed
// as date4: the GEDCOM grammar first, then the forms people and programs
// write ("Tuesday, 9th November 1841", "9. November 1841", "circa 1850").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "database/qualifiers.h"
#include "database/records.h"

namespace kinkit {

/// A date as read: year, month, day and qualifier.
struct geddate {
  int year = 0;         ///< 0: no date; negative before the year 1
  int month = 0;        ///< 0: none; 1..12
  int day = 0;          ///< 0: none
  uint8_t q = dq_none;  ///< date_qualifier code
};

/// How a date was read; dt_none (false) when it was not.
enum dtform : uint8_t {
  dt_none = 0,  ///< not read
  dt_gedcom,    ///< the GEDCOM grammar, Gregorian or unmarked
  dt_julian,    ///< the GEDCOM grammar, Julian: kept as written
  dt_calendar,  ///< French Republican or Hebrew, converted to Gregorian
  dt_free,      ///< a free form
};

/// A word of the free forms: what it is in any language of the table.
struct dtword {
  unsigned roles = 0;  ///< its roles (qualifier, range word, weekday...) as bits, of every language
  int month = 0;       ///< the month it names or begins, -1 when months disagree
};
/// The free forms' words: every word of the language table and every month
/// name's prefixes of three letters or more, by the word.
using dtindex = std::unordered_map<std::string, dtword>;
/// Makes the index of the free forms' words (once per import).
dtindex mkdtindex();

/// Reads a date value, the free forms' words looked up in ix. Qualifiers are
/// kept (ABT, circa, "?": about; BET .. AND and FROM .. TO: between, the
/// first date); INT and lone FROM or TO give their date; a dual year
/// (1750/51) its first year. Numeric dates with slashes or dots are read
/// day-month when dmy is set or the values decide.
dtform gedrddate(std::string_view val, geddate& d, const dtindex& ix, bool dmy = false);

/// True when the header language (GEDCOM name or ISO code) writes numeric
/// dates day first.
bool dmylang(std::string_view lang);

/// The packed date, the qualifier in the fourth byte.
date4 pkdate(const geddate& d);

}  // namespace kinkit

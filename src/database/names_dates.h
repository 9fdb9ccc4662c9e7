// Names and dates made from records: display and puzzle names, date texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/records.h"

namespace kinkit {

/// Month abbreviations of the date texts, "JAN".."DEC".
extern const char mos[12][4];

/// A packed date decoded by convdate: its text and its parts.
struct dttyp {
  char tx[13] = {};   ///< "5 JAN 1900", "abt 1762", "" when the year is 0
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
};

/// A display name formed before, by individual record number, with the name
/// numbers it was formed from.
struct prnmtyp {
  int16_t nn[4] = {};
  uint32_t off = 0;   ///< in names.prnmtx
  uint16_t len = 0;
  bool set = false;
};

/// The names' state: the display names already formed, and the texts the
/// name routines return.
struct names_state {
  // A person's name is formed once while the files stay open. A name is kept
  // only when all its name records read in full, and none is used or kept
  // while showinp traces every read.
  std::vector<prnmtyp> prnms;
  std::string prnmtx;
  uint32_t prnmop = 0;   ///< paf.dfopns when they were formed
  std::string prnm;      ///< what getprnm returned last
  std::string flnm;      ///< what getflnm returned last
};
/// The one names state.
extern names_state names;

/// Appends sep, then name record |nn| (in capitals when nn < 0; nothing more
/// when nn is 0). The number is taken wide so that -(-32768) stays positive.
void rdccnm(std::string& txt, const char* sep, int nn);
/// As rdccnm, but only the first character of the name.
void rdccintl(std::string& txt, const char* sep, int nn);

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

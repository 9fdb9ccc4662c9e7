// The open database written out as GEDCOM 5.5.1 or 7.0.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

namespace kinkit {

/// What the header of an export says, and which GEDCOM it is.
struct expopts {
  int vers = 5;          ///< 5 for GEDCOM 5.5.1, 7 for GEDCOM 7.0
  std::string src;       ///< the source database, named in the header
  std::time_t when = 0;  ///< the date and time of the header (local time)
};

/// A GEDCOM file made from the database and what was wrong on the way.
struct expged {
  std::string txt;                  ///< the whole file, UTF-8, LF line ends
  std::vector<std::string> faults;  ///< broken links, each once, with its record number
  int npers = 0;                    ///< persons written
  int nfams = 0;                    ///< families written
};

/// The four open database files (inrdf, fmrdf, nmrdf, ntrdf) as GEDCOM.
expged gedexport(const expopts& o);

/// Stored text as UTF-8: valid UTF-8 kept, other bytes as code page 437 letters, control characters dropped.
std::string exputf8(std::string_view s);

/// The GEDCOM date value of a packed date ("" when its year is 0).
std::string expdate(const date4& d, int vers);

}  // namespace kinkit

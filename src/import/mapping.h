// The mapping of a read GEDCOM file to the records of the four PAF files.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "database/records.h"
#include "import/dates.h"
#include "import/reader.h"

namespace kinkit {

/// The highest record number a 16-bit link holds.
constexpr int mxrcno = 32767;

/// One line of the --map table.
struct impid {
  std::string xref;  ///< GEDCOM identifier without @ signs
  bool fam = false;  ///< a family (mrin), else a person (rin)
  int rn = 0;        ///< its record number
  std::string name;  ///< the display name, or the spouses' names of a family
  std::string mark;  ///< "private", "left out" or ""
};

/// What the file says of a person's life.
struct implife {
  bool dead = false;  ///< a death, burial or cremation event, or DEAT Y
  bool resn = false;  ///< RESN PRIVACY or CONFIDENTIAL
  geddate born;       ///< the birth date, else the christening or baptism date (year 0: none)
};

/// The event dates read, by how they were read.
struct impdts {
  size_t ged = 0;      ///< the GEDCOM grammar (Julian ones included)
  size_t free = 0;     ///< free forms
  size_t cal = 0;      ///< French Republican or Hebrew, converted
  size_t left = 0;     ///< unreadable, left out
  size_t julian = 0;   ///< of ged: Julian, kept as written
};

/// Element n of each vector is record n of its file; record 0 stays empty.
/// The notes grow a record at a time without being moved (a large file has
/// megabytes of them).
struct impdb {
  std::vector<indvstr> indv{1};                        ///< indiv2.dat
  std::vector<famstr> fam{1};                          ///< marr2.dat
  std::vector<std::string> names{1};                   ///< name2.dat: the texts
  std::deque<std::array<uint8_t, notelg>> notes{1};    ///< notes2.dat: whole records
  std::vector<impid> ids;                              ///< the --map table, in file order (when asked for)
  std::vector<implife> life{1};     ///< per person
  std::vector<uint8_t> famresn{1};  ///< per family: RESN PRIVACY or CONFIDENTIAL
  impdts dts;                       ///< the event dates read, by how
};

/// Fills db from f, db.ids too when withids is set. Returns "" or the error
/// that stops the import (a count beyond 16-bit record numbers, the file
/// unreadable or changed when its records are read again); faults that only
/// lose a detail go to log.
std::string gedmap(const gedfile& f, impdb& db, gedlog& log, bool withids = true);

/// The display name of a person: surname in capitals, a comma, the given names.
std::string impname(const impdb& db, int rin);
/// The display name of a family: its spouses' names joined by " & ", "?" for none.
std::string impfamname(const impdb& db, int mrin);

/// The error of n records of a kind ("persons") past mxrcno.
std::string toomany(const char* what, size_t n);

/// Cuts a UTF-8 text to n bytes at most, between grapheme clusters; true if cut.
bool cututf8(std::string& s, size_t n);

}  // namespace kinkit

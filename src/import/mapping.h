// The mapping of a read GEDCOM file to the records of the four PAF files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database/records.h"
#include "import/reader.h"

namespace kinkit {

constexpr int mxrcno = 32767;  // highest record number a 16-bit link holds

struct impid {       // one line of the --map table
  std::string xref;  // GEDCOM identifier without @ signs
  bool fam = false;  // a family (mrin), else a person (rin)
  int rn = 0;
  std::string name;  // the display name, or the spouses' names of a family
};

// Element n of each vector is record n of its file; record 0 stays empty.
struct impdb {
  std::vector<indvstr> indv{1};
  std::vector<famstr> fam{1};
  std::vector<std::string> names{1};
  std::vector<std::array<uint8_t, notelg>> notes{1};
  std::vector<impid> ids;
};

// Fills db from f. Returns "" or the error that stops the import (a count
// beyond 16-bit record numbers); faults that only lose a detail go to log.
std::string gedmap(const gedfile& f, impdb& db, gedlog& log);

// Cuts a UTF-8 text to n bytes at most, on a character boundary; true if cut.
bool cututf8(std::string& s, size_t n);

}  // namespace kinkit

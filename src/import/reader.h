// The GEDCOM line reader: the file decoded to UTF-8 and split into lines
// of level, identifier, tag and value, each knowing the extent of the
// lines below it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/encoding.h"

namespace kinkit {

/// A warning about the file.
struct gedwrn {
  int lnno;          // line of the file, 0 when it concerns the whole file
  std::string kind;  // what went wrong, the same text for the same fault
  std::string text;  // the particular case ("" when the kind says it all)
};

/// The warnings of one import, in order.
struct gedlog {
  std::vector<gedwrn> w;
  void add(int lnno, std::string kind, std::string text = {});
};

/// One line of the file.
struct gedln {
  int lnno = 0;  // line number in the file
  int lvl = 0;
  int end = 0;            // index one past the last line below this one
  std::string_view xref;  // identifier without its @ signs, "" for none
  std::string_view tag;   // in capitals
  std::string_view val;   // the value as written ("" for none)
};

/// A file read: its text and its lines.
struct gedfile {
  std::string txt;  // the decoded text; the lines point into it
  std::vector<gedln> lns;
  gedcs cs = gedcs::utf8;
  int nlines = 0;  // lines in the file
};

/// Reads a whole GEDCOM file. Faulty lines are reported and skipped.
void gedread(std::string_view raw, gedfile& f, gedlog& log);

/// The identifier of a pointer value "@X1@" ("" when the value is none).
std::string_view gedptr(std::string_view val);

}  // namespace kinkit

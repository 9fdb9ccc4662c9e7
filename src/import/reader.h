// The GEDCOM line reader: the file decoded to UTF-8 and split into lines
// of level, identifier, tag and value, each knowing the extent of the
// lines below it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/encoding.h"

namespace kinkit {

/// One warning about the file.
struct gedwrn {
  int lnno;          ///< line of the file, 0 when it concerns the whole file
  std::string kind;  ///< what went wrong, the same text for the same fault
  std::string text;  ///< the particular case ("" when the kind says it all)
};

/// The warnings of a run, in the order found.
struct gedlog {
  std::vector<gedwrn> w;  ///< the warnings
  /// Adds a warning.
  void add(int lnno, std::string kind, std::string text = {});
};

/// One line as the mapping reads it: views into the decoded text.
struct gedln {
  int lnno = 0;  ///< line number in the file
  int lvl = 0;   ///< level
  int end = 0;            ///< index one past the last line below this one
  std::string_view xref;  ///< identifier without its @ signs, "" for none
  std::string_view tag;   ///< in capitals
  std::string_view val;   ///< the value as written ("" for none)
};

/// A line as it is kept: where it stands in the decoded text (12 bytes, not
/// the 64 of gedln: a large file holds hundreds of thousands of lines). Its
/// line number and fields are found again when it is read.
struct gedrow {
  uint32_t pos = 0;  ///< offset of the line in the text
  uint32_t len = 0;  ///< its length, without the line end
  int32_t end = 0;   ///< index one past the last row below this one
};

/// Rows from `row` on stand `skip` lines further down the file than their
/// index says (the blank and faulty lines left out before them).
struct gedskip {
  int32_t row = 0;   ///< the first row it holds for
  int32_t skip = 0;  ///< lines left out before that row
};

/// A GEDCOM file read: its text and its lines.
struct gedfile {
  std::string txt;  ///< the decoded text; the lines point into it
  std::vector<gedrow> lns;  ///< the lines kept, in file order
  std::vector<gedskip> skips;  ///< where the line numbers leave the rows' order, by row
  gedcs cs = gedcs::utf8;   ///< the character set it was read in
  int nlines = 0;  ///< lines in the file
  /// Line i as views into txt.
  gedln ln(size_t i) const;
  /// The line number in the file of line i.
  int lnno(size_t i) const;
};

/// Bytes of GEDCOM read at most: the line offsets are 32-bit and decoding
/// may triple a single-byte file.
constexpr size_t gedmaxbytes = size_t{1} << 30;

/// Reads a whole GEDCOM file. Faulty lines are reported and skipped.
void gedread(std::string_view raw, gedfile& f, gedlog& log);

/// The identifier of a pointer value "@X1@" ("" when the value is none).
std::string_view gedptr(std::string_view val);

}  // namespace kinkit

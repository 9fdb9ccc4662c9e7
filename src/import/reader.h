// The GEDCOM line reader: the file read once in order to find its records
// and check its lines, then each record read again, decoded to UTF-8 and
// split into lines of level, identifier, tag and value when the mapping
// asks for it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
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

/// One line of a record read: views into the record's decoded text.
struct gedln {
  int lnno = 0;  ///< line number in the file
  int lvl = 0;   ///< level
  int end = 0;            ///< index in the record one past the last line below this one
  std::string_view xref;  ///< identifier without its @ signs, "" for none
  std::string_view tag;   ///< in capitals
  std::string_view val;   ///< the value as written ("" for none)
};

/// A record as it is kept: where its level-0 line stands in the file, and
/// its line number. The lines below it are found again when it is read.
struct gedrow {
  uint32_t pos = 0;  ///< offset of the record's first byte
  int32_t lnno = 0;  ///< line number of its level-0 line
};

/// A record read: its lines, and the buffers kept from one record to the next.
struct gedrec {
  std::vector<gedln> lns;  ///< its lines, the level-0 line first; none when it cannot be read
  std::string txt;         ///< the decoded lines the views point into
  std::string win;         ///< bytes of the file read ahead
  size_t wpos = 0;         ///< offset of win in the file
  std::string buf;         ///< a line being decoded
  std::vector<std::pair<uint32_t, uint32_t>> at;  ///< where each line stands in txt
};

/// A GEDCOM file read: where its records stand, and how its lines decode.
/// Its text is held (`txt`) when it was read from memory or decoded whole
/// (UTF-16); otherwise the records are read from the open file again.
struct gedfile {
  std::string txt;          ///< the text held, else ""
  int fd = -1;              ///< the file, when the text is not held
  std::string name;         ///< its path, for messages
  std::vector<gedrow> lns;  ///< the records, in file order
  uint32_t tend = 0;        ///< offset one past the last record
  geddec dec;               ///< how a line of txt or the file decodes
  gedcs cs = gedcs::utf8;   ///< the character set it was read in
  off_t size = 0;           ///< the file's size and time of change when opened
  struct timespec mtime {};

  gedfile() = default;
  gedfile(const gedfile&) = delete;             ///< not copied: it may own the file
  gedfile& operator=(const gedfile&) = delete;  ///< not copied
  ~gedfile();
  /// Reads record k into r: r.lns empty when it no longer reads as a record.
  /// Returns 0 or the errno of a read that failed.
  int rec(size_t k, gedrec& r) const;
  /// Reads the level-0 line of record k alone into r.
  int first(size_t k, gedrec& r) const;
  /// True when the file is no longer as it was when opened.
  bool changed() const;

 private:
  int rdrec(size_t k, gedrec& r, bool one) const;
};

/// Bytes of GEDCOM read at most: the record offsets are 32-bit.
constexpr size_t gedmaxbytes = size_t{1} << 30;

/// Reads a GEDCOM file held in memory. Faulty lines are reported and skipped.
void gedread(std::string_view raw, gedfile& f, gedlog& log);
/// Reads the GEDCOM file at path as gedread does, keeping it open for the
/// records to be read again. Returns "" or why it cannot be read.
std::string gedopen(const std::string& path, gedfile& f, gedlog& log);

/// The identifier of a pointer value "@X1@" ("" when the value is none).
std::string_view gedptr(std::string_view val);

}  // namespace kinkit

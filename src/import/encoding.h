// Character sets of GEDCOM files, decoded to UTF-8 before the lines are read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kinkit {

/// The character set of a file; single: a single-byte set (code pages, ISO
/// 8859, ASCII), decoded by iconv.
enum class gedcs { utf8, utf16le, utf16be, ansel, single };

/// A file decoded: its text and what was found of its character set.
struct gedtext {
  std::string txt;  ///< the file as UTF-8, without a byte-order mark
  gedcs cs = gedcs::utf8;  ///< the character set it was read in
  std::string declared;  ///< the HEAD's CHAR value, as written ("" when none)
  std::string cpname;    ///< the iconv name of a single-byte set ("CP437")
  bool unknown = false;  ///< CHAR names a set we do not read (read as UTF-8)
  int nbad = 0;          ///< bytes or sequences that had to be replaced
  int badln = 0;         ///< line of the first of them
};

/// The character set (cs, declared, cpname, unknown of t): a byte-order mark
/// first, then the HEAD's CHAR line; for ANSI and IBM WINDOWS the Windows code
/// page its "2 VERS" names, else the one of the HEAD's LANG, else 1252.
void gedcsdetect(std::string_view raw, gedtext& t);

/// How many bytes of the start of a file gedcsdetect reads (the header up to
/// the end of the next level-0 line); npos when raw ends before that.
size_t gedheadlen(std::string_view raw);

/// A single-byte set as UTF-8, byte by byte.
struct sbtable;

/// What decodes a file one line at a time (UTF-8, ANSEL or a single-byte
/// set; UTF-16 is decoded whole by geddecode).
struct geddec {
  gedcs cs = gedcs::utf8;              ///< the character set
  std::shared_ptr<const sbtable> sb;   ///< a single-byte set's table
  std::shared_ptr<const sbtable> cp1252;  ///< for the bytes a set does not define (null: U+FFFD)
  char eol[256] = {};  ///< the line end a byte stands for, '\n' or '\r' (0: none)
  bool ascii = true;   ///< bytes below 128 stand for themselves
  size_t skip = 0;     ///< bytes of a byte-order mark before the first line
};

/// The line decoder of the file whose start is raw (gedheadlen bytes or
/// more); t gets the character set as gedcsdetect finds it.
geddec gedlndec(std::string_view raw, gedtext& t);

/// Line s of a file (its bytes without the line end) in UTF-8, normalisation
/// form C: s itself when it needs no change, else decoded into buf. The bytes
/// that had to be replaced are added to nbad.
std::string_view geddecln(const geddec& d, std::string_view s, std::string& buf, int& nbad);

/// Decodes the whole file. Invalid UTF-8 bytes and bytes a single-byte set
/// leaves undefined are read as code page 1252; undefined ANSEL bytes and
/// lone UTF-16 surrogates become U+FFFD. The text is in normalisation form C.
gedtext geddecode(std::string_view raw);

/// Appends code point c to out as UTF-8.
void pututf8(std::string& out, char32_t c);

/// The text without blanks and tabs at either end.
std::string_view gedtrim(std::string_view v);

}  // namespace kinkit

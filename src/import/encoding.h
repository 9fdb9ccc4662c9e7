// Character sets of GEDCOM files, decoded to UTF-8 before the lines are read.
#pragma once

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

/// Decodes the whole file. Invalid UTF-8 bytes and bytes a single-byte set
/// leaves undefined are read as code page 1252; undefined ANSEL bytes and
/// lone UTF-16 surrogates become U+FFFD. The text is in normalisation form C.
gedtext geddecode(std::string_view raw);

/// Appends code point c to out as UTF-8.
void pututf8(std::string& out, char32_t c);

/// The text without blanks and tabs at either end.
std::string_view gedtrim(std::string_view v);

}  // namespace kinkit

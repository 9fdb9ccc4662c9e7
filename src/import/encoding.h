// Character sets of GEDCOM files, decoded to UTF-8 before the lines are read.
#pragma once

#include <string>
#include <string_view>

namespace kinkit {

enum class gedcs { utf8, utf16le, utf16be, ascii, ansel, ansi };

struct gedtext {
  std::string txt;  // the file as UTF-8, without a byte-order mark
  gedcs cs = gedcs::utf8;
  std::string declared;  // the HEAD's CHAR value, as written ("" when none)
  bool unknown = false;  // CHAR names a set we do not read (read as UTF-8)
  int nbad = 0;          // bytes or sequences that had to be replaced
  int badln = 0;         // line of the first of them
};

// The character set: a byte-order mark first, then the HEAD's CHAR line.
gedcs gedcsdetect(std::string_view raw, std::string* declared, bool* unknown);

// Decodes the whole file. Invalid UTF-8 bytes are read as Windows-1252,
// undefined ANSEL bytes and lone UTF-16 surrogates become U+FFFD.
gedtext geddecode(std::string_view raw);

void pututf8(std::string& out, char32_t c);

}  // namespace kinkit

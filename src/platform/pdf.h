// Printer pages as PDF: the bytes a report sends to an ESC/P printer, laid
// out as that printer would lay them out and drawn with cairo, the text
// shaped by Pango in a monospaced font (DejaVu Sans Mono; fontconfig finds
// a font for what it lacks, a CJK font for Chinese, Japanese and Korean).
//
// Understood: CR LF and LF end a line; FF begins a page; SI and DC2 choose
// 17 or 10 characters per inch; ESC 0, ESC 2 and ESC A n set the line
// spacing to 1/8, 1/6 and n/72 inch; a character, BS and the same character
// is that character in bold. Other control bytes are dropped (an unknown
// ESC command with its command byte). Valid UTF-8 is drawn as it is, one
// grapheme cluster to a cell (two cells for a wide character), any other
// byte as its code page 437 character. A line is 8 inches: 80 cells at 10
// per inch, 136 at 17; a character that would pass the margin goes on at
// the start of the next line. Lines run from the top of the page down and
// go on to a new page when the paper is full; no page is made that would
// stay blank.
//
// The drawing is done by the PDF module (pdfmodule.h), loaded the first
// time a page is drawn; the paper is the program's own.
#pragma once

#include <string>
#include <string_view>

namespace kinkit {

/// A sheet of paper.
struct paper {
  std::string name;   ///< "a4", "letter", ...
  double width = 0;   ///< points (1/72 inch)
  double height = 0;  ///< points
};

/// The paper named (a4, a3, a5, letter, legal; any case), or one of width 0.
paper paper_named(std::string_view name);
/// The paper to print on: KINKIT_PAPER, else the system's (PAPERSIZE, the
/// file PAPERCONF names, ~/.config/papersize, /etc/papersize), else A4.
paper print_paper();

/// Why no PDF pages can be made here (no PDF module, no font), or empty.
std::string pdf_unavailable();
/// stream as PDF pages on p, in out. Empty when made, else one line saying
/// why not.
std::string make_pdf(std::string_view stream, const paper& p, std::string& out);
/// Writes stream as PDF pages on p to the file path (new or emptied); as
/// make_pdf. A file that could not be written whole is removed.
std::string write_pdf(std::string_view stream, const std::string& path, const paper& p);
/// write_pdf on the paper to print on.
inline std::string write_pdf(std::string_view stream, const std::string& path) {
  return write_pdf(stream, path, print_paper());
}

}  // namespace kinkit

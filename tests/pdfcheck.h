// Reading back PDF pages with poppler's tools (pdfinfo, pdftotext).
#pragma once

#include <string>
#include <vector>

namespace kinkit {

// The pages of the PDF file path (0 when pdfinfo cannot read it).
int pdf_pages(const std::string& path);
// Its page size as pdfinfo writes it ("612 x 792 pts (letter)").
std::string pdf_size(const std::string& path);
// The text of each page, laid out at cpi characters per inch: one string
// per printed line, trailing blanks and blank lines at a page's end dropped,
// the left margin taken off (so some line of the file starts in column 0).
std::vector<std::vector<std::string>> pdf_text(const std::string& path, int cpi);
// The fonts the file uses, as pdffonts lists them.
std::string pdf_fonts(const std::string& path);

}  // namespace kinkit

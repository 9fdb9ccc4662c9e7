// Reading back PDF pages with poppler's tools (pdfinfo, pdftotext).
#pragma once

#include <string>
#include <vector>

namespace kinkit {

// The pages of the PDF file path (0 when pdfinfo cannot read it).
int pdf_pages(const std::string& path);
// Its page size as pdfinfo writes it ("612 x 792 pts (letter)").
std::string pdf_size(const std::string& path);
// The text of each page printed at cpi characters and lpi lines per inch,
// each word in its column and on its line (the highest line of a page is
// taken to be its top line): one string per line, no blanks after the
// last word, no blank lines after the last line.
std::vector<std::vector<std::string>> pdf_text(const std::string& path, int cpi, int lpi);
// The fonts the file uses, as pdffonts lists them.
std::string pdf_fonts(const std::string& path);

}  // namespace kinkit

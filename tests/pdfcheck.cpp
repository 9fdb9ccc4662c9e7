/*
 * Runs poppler's command-line tools on a PDF and parses what they print. Page count and page size
 * come from single "key: value" lines; the page text is rebuilt from word boxes, whose coordinates
 * are turned back into rows and columns using the page size and the character pitch.
 */
#include "pdfcheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

#include "platform/text.h"
#include "session.h"

namespace kinkit {

namespace {

// The key must start the line and be followed by a colon. With no such line the result is empty,
// which pdf_pages turns into 0.
std::string info(const std::string& path, const std::string& key) {
  std::istringstream in(command_output("pdfinfo '" + path + "' 2>/dev/null"));
  for (std::string l; std::getline(in, l);)
    if (l.rfind(key + ":", 0) == 0) {
      std::size_t b = l.find_first_not_of(' ', key.size() + 1);
      return b == std::string::npos ? "" : l.substr(b);
    }
  return "";
}

}  // namespace

int pdf_pages(const std::string& path) { return std::atoi(info(path, "Pages").c_str()); }

std::string pdf_size(const std::string& path) { return info(path, "Page size"); }

std::vector<std::vector<std::string>> pdf_text(const std::string& path, int cpi, int lpi) {
  double w = 0, h = 0;
  std::sscanf(pdf_size(path).c_str(), "%lf x %lf", &w, &h);
  // The renderer's geometry: an 8 by 10 inch print scaled into half-inch
  // margins, centred across.
  double s = std::min({1.0, (w - 72) / 576, (h - 72) / 720});
  // On letter paper (612 by 792) s is 540 / 576 = 0.9375 and left is 36; at 10 cpi and 6 lpi a
  // cell is 6.75 wide and 11.25 high.
  double left = (w - 576 * s) / 2, cw = 72.0 / cpi * s, lh = 72.0 / lpi * s;
  struct word {
    double x0, y0;
    std::string text;
  };
  std::vector<std::vector<word>> words;
  std::istringstream in(command_output("pdftotext -bbox '" + path + "' - 2>/dev/null"));
  for (std::string l; std::getline(in, l);) {
    if (l.find("<page ") != std::string::npos) {
      words.emplace_back();
      continue;
    }
    double x0, y0, x1, y1;
    std::size_t b = l.find("<word "), t = l.find('>', b), e = l.find("</word>");
    if (b == std::string::npos || t == std::string::npos || e == std::string::npos || words.empty() ||
        std::sscanf(l.c_str() + b, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0,
                    &y0, &x1, &y1) != 4)
      continue;
    std::string w = l.substr(t + 1, e - t - 1);
    // &amp; comes last, so that an escaped "&amp;lt;" ends as the text "&lt;" and not as "<".
    for (auto [ent, ch] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                           {"&apos;", "'"}, {"&amp;", "&"}})
      for (std::size_t at; (at = w.find(ent)) != std::string::npos;)
        w.replace(at, std::strlen(ent), ch);
    words.back().push_back({x0, y0, w});
  }
  std::vector<std::vector<std::string>> pages;
  for (const auto& ws : words) {
    pages.emplace_back();
    // A page without words keeps its empty entry, so page counts still agree.
    if (ws.empty()) continue;
    double top = ws[0].y0;  // every page begins on its first line
    for (const word& w : ws) top = std::min(top, w.y0);
    for (const word& w : ws) {
      auto row = static_cast<std::size_t>(std::lround((w.y0 - top) / lh));
      auto col = static_cast<std::size_t>(std::lround((w.x0 - left) / cw));
      auto& page = pages.back();
      // Rows skipped over become empty strings, which keeps blank lines between printed ones.
      if (page.size() <= row) page.resize(row + 1);
      std::string& line = page[row];
      line = text_padr(line, col) + w.text;
    }
  }
  return pages;
}

std::string pdf_fonts(const std::string& path) { return command_output("pdffonts '" + path + "' 2>/dev/null"); }

}  // namespace kinkit

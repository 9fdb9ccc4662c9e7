// Chart pages drawn as PDF with cairo, their text laid out by Pango in
// DejaVu Sans (fontconfig falls back for letters it lacks). Coordinates are
// points from the top left corner of the page. The drawing is done by the
// PDF module (pdfmodule.h).
#pragma once

#include <string>
#include <vector>

namespace kinkit {

/// A framed box of text lines, the first in bold; size is the font size.
struct chbox {
  double x = 0, y = 0, w = 0, h = 0, size = 10;   ///< top left corner, width, height; font size
  std::vector<std::string> lines;   ///< UTF-8
  std::string mark;                 ///< a last line in italics, or empty
};

/// A line joining boxes.
struct chseg {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;   ///< from (x0, y0) to (x1, y1)
};

/// A line of text at (x, y), its top; align 0 left, 1 centred on x, 2 right.
struct chtext {
  double x = 0, y = 0, size = 10;   ///< where it stands; font size
  std::string text;                 ///< UTF-8
  bool bold = false;                ///< in bold
  int align = 0;                    ///< 0 left, 1 centred on x, 2 right
};

/// One page of a chart: its size and what stands on it.
struct chpage {
  double width = 0, height = 0;   ///< the page size
  std::vector<chbox> boxes;       ///< the boxes
  std::vector<chseg> segs;        ///< the lines joining them
  std::vector<chtext> texts;      ///< the texts that stand outside the boxes
};

/// The pages as a PDF document titled title, in out. Empty when made, else
/// one line saying why not.
std::string chart_pdf(const std::vector<chpage>& pages, const std::string& title, std::string& out);

}  // namespace kinkit

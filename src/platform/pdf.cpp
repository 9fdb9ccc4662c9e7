// Printer pages drawn as PDF: the module side of pdf.h (see pdfmodule.h).
#include "platform/pdfmodule.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>


namespace kinkit {

namespace {

// ---- layout ----------------------------------------------------------------

// Across: units of 1/170 inch, so that both pitches are whole numbers.
constexpr int64_t unit_per_inch = 170;
constexpr int64_t pica = 17;        // 10 characters per inch
constexpr int64_t condensed = 10;   // 17 characters per inch
constexpr int64_t line_width = 8 * unit_per_inch;
// Down: points. The part of the paper a printer fills: 8 by 10 inches,
// 60 lines at 1/6 inch or 80 at 1/8, scaled down to fit inside margins
// of half an inch.
constexpr double area_w = 8 * 72;
constexpr double area_h = 10 * 72;
constexpr double margin = 36;

struct cell {
  int64_t x;       // left edge, units
  std::string ch;  // the grapheme cluster, UTF-8
  uint8_t cells;   // 2 for a wide character, else 1
  bool bold;
  bool cond;       // printed at 17 per inch
};

struct pline {
  int64_t y = 0;    // top, points from the top of the printable part
  int64_t ls = 12;  // line spacing when it was begun
  std::vector<cell> cells;
};

// ---- fonts -----------------------------------------------------------------

struct fontset {
  cairo_font_face_t* face = nullptr;  // DejaVu Sans Mono, or what stands in for it
  double adv = 0.6;                   // advance of a character, in ems
  PangoFontDescription* desc[2] = {};  // regular, bold; size set per run
};

cairo_font_face_t* mono_face() {
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono,monospace"));
  if (!pat) return nullptr;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, pat, &r);
  FcPatternDestroy(pat);
  if (!m) return nullptr;
  cairo_font_face_t* f = cairo_ft_font_face_create_for_pattern(m);
  FcPatternDestroy(m);
  if (cairo_font_face_status(f) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(f);
    return nullptr;
  }
  return f;
}

std::string pdf_font(bool bold);

// The module's state: the fonts, found once, and the text rules the program lent.
struct pdf_state {
  fontset fs;
  bool tried = false;
  pdfhost host;
};
pdf_state pdfst;

// The fonts; nullptr when there is no monospaced font at all.
fontset* fonts() {
  fontset& fs = pdfst.fs;
  if (pdfst.tried) return fs.face ? &fs : nullptr;
  pdfst.tried = true;
  fs.face = mono_face();
  if (!fs.face) return nullptr;
  cairo_matrix_t one, id;
  cairo_matrix_init_identity(&one);
  cairo_matrix_init_identity(&id);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* unit = cairo_scaled_font_create(fs.face, &one, &id, opt);
  cairo_font_options_destroy(opt);
  if (cairo_scaled_font_status(unit) == CAIRO_STATUS_SUCCESS) {
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(unit, "0", &e);
    if (e.x_advance > 0.1) fs.adv = e.x_advance;
  }
  cairo_scaled_font_destroy(unit);
  for (int b = 0; b < 2; ++b) fs.desc[b] = pango_font_description_from_string(pdf_font(b == 1).c_str());
  return &fs;
}

// ---- the printer -----------------------------------------------------------

struct printer {
  cairo_t* cr = nullptr;
  fontset* fs = nullptr;
  PangoLayout* lay = nullptr;
  double cap = area_h;      // printable height, points before scaling
  std::vector<pline> page;  // lines of the page so far
  pline cur;                // the line being printed
  int64_t off = 0;          // top of the current line
  int64_t x = 0;            // print position across, units
  int64_t ls = 12;          // line spacing, points
  bool cond = false;
  int pages = 0;
};

int64_t pitch(const printer& p) { return p.cond ? condensed : pica; }

double pt(int64_t units) { return static_cast<double>(units) * 72 / unit_per_inch; }

// Cells side by side in one style, shaped by Pango (fontconfig finds a font
// for every character) and set so that each cluster fills its cells.
void draw_run(printer& p, const std::vector<cell>& cs, std::size_t b, std::size_t e, double base) {
  const cell& first = cs[b];
  double size = (first.cond ? 72.0 / 17 : 72.0 / 10) / p.fs->adv;
  std::string utf8;
  std::vector<std::size_t> starts;  // byte offset in utf8 of each cell's cluster
  for (std::size_t i = b; i < e; ++i) {
    starts.push_back(utf8.size());
    utf8 += cs[i].ch;
  }
  auto cell_of = [&](int off) {
    auto it = std::upper_bound(starts.begin(), starts.end(), static_cast<std::size_t>(off));
    return b + static_cast<std::size_t>(it - starts.begin()) - 1;
  };
  PangoFontDescription* d = p.fs->desc[first.bold ? 1 : 0];
  pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
  pango_layout_set_font_description(p.lay, d);
  pango_layout_set_text(p.lay, utf8.data(), static_cast<int>(utf8.size()));
  PangoLayoutLine* line = pango_layout_get_line_readonly(p.lay, 0);
  if (!line) return;
  for (GSList* r = line->runs; r; r = r->next) {
    auto* gi = static_cast<PangoGlyphItem*>(r->data);
    PangoGlyphString* gs = gi->glyphs;
    if (gs->num_glyphs == 0) continue;
    // Each glyph stands at the left edge of its cluster's cells; the last
    // glyph of a cluster reaches the next cluster's edge.
    std::size_t c0 = cell_of(gi->item->offset + gs->log_clusters[0]);
    for (int g = 0; g < gs->num_glyphs; ++g) {
      std::size_t c = cell_of(gi->item->offset + gs->log_clusters[g]);
      bool last = g + 1 == gs->num_glyphs ||
                  cell_of(gi->item->offset + gs->log_clusters[g + 1]) != c;
      if (last) {
        int64_t right = cs[c].x + int64_t{cs[c].cells} * (cs[c].cond ? condensed : pica);
        int64_t next = g + 1 < gs->num_glyphs
                           ? cs[cell_of(gi->item->offset + gs->log_clusters[g + 1])].x
                           : right;
        int used = 0;
        for (int k = g - 1; k >= 0 && cell_of(gi->item->offset + gs->log_clusters[k]) == c; --k)
          used += gs->glyphs[k].geometry.width;
        gs->glyphs[g].geometry.width =
            static_cast<int>(pt(next - cs[c].x) * PANGO_SCALE) - used;
      }
    }
    cairo_move_to(p.cr, pt(cs[c0].x), base);
    pango_cairo_show_glyph_item(p.cr, utf8.c_str(), gi);
  }
}

void draw_line(printer& p, pline& l) {
  std::stable_sort(l.cells.begin(), l.cells.end(),
                   [](const cell& a, const cell& b) { return a.x < b.x; });
  // Letters hang from the top of the line as from a print head.
  double base = static_cast<double>(l.y) + 0.75 * static_cast<double>(std::min<int64_t>(l.ls, 12));
  // Right-to-left letters are shaped apart from the cells beside them, so
  // that no bracket or sign next to them is mirrored.
  auto rtl = [](const cell& c) {
    switch (g_unichar_get_script(g_utf8_get_char_validated(c.ch.data(), static_cast<gssize>(c.ch.size())))) {
      case G_UNICODE_SCRIPT_ARABIC: case G_UNICODE_SCRIPT_HEBREW: case G_UNICODE_SCRIPT_SYRIAC:
      case G_UNICODE_SCRIPT_THAANA: case G_UNICODE_SCRIPT_NKO: case G_UNICODE_SCRIPT_SAMARITAN:
      case G_UNICODE_SCRIPT_MANDAIC: case G_UNICODE_SCRIPT_ADLAM: return true;
      default: return false;
    }
  };
  for (std::size_t i = 0; i < l.cells.size();) {
    const cell& first = l.cells[i];
    const bool r = rtl(first);
    std::size_t j = i + 1;
    while (j < l.cells.size() && l.cells[j].bold == first.bold && l.cells[j].cond == first.cond &&
           rtl(l.cells[j]) == r)
      ++j;
    draw_run(p, l.cells, i, j, base);
    i = j;
  }
}

// Ends the page; a page with nothing on it is not made.
void end_page(printer& p) {
  if (!p.page.empty()) {
    for (pline& l : p.page) draw_line(p, l);
    cairo_show_page(p.cr);
    ++p.pages;
    p.page.clear();
  }
  p.off = 0;
}

void end_line(printer& p) {
  if (!p.cur.cells.empty()) p.page.push_back(std::move(p.cur));
  p.cur = pline{};
}

// One cluster at the print position, cells wide; one that would pass the
// right margin goes on at the start of the next line (on a new page when
// the paper is full), after the blanks that were past the margin. Struck again where it stands, it is bold.
void put(printer& p, std::string_view ch, int cells) {
  int64_t w = pitch(p) * cells;
  while (p.x > 0 && p.x + w > line_width) {
    end_line(p);
    p.off += p.ls;
    p.x = p.x >= line_width ? p.x - line_width : 0;  // blanks past the margin go on too
  }
  if (p.cur.cells.empty()) {
    if (static_cast<double>(p.off + p.ls) > p.cap + 1e-6) end_page(p);  // paper full
    p.cur.y = p.off;
    p.cur.ls = p.ls;
  }
  cell c{p.x, std::string(ch), static_cast<uint8_t>(cells), false, p.cond};
  auto at = std::find_if(p.cur.cells.begin(), p.cur.cells.end(),
                         [&](const cell& o) { return o.x == p.x; });
  if (at == p.cur.cells.end()) {
    p.cur.cells.push_back(std::move(c));
  } else if (at->ch == c.ch) {
    at->bold = true;
  } else {
    *at = std::move(c);
  }
  p.x += w;
}

void print_stream(printer& p, std::string_view s) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1b) {  // ESC and its command
      unsigned char c = i + 1 < n ? static_cast<unsigned char>(s[i + 1]) : 0;
      if (c == '0') {
        p.ls = 9;
      } else if (c == '2') {
        p.ls = 12;
      } else if (c == 'A') {
        if (i + 2 < n) p.ls = static_cast<unsigned char>(s[i + 2]);
        i += 3;
        continue;
      } else if (c < 0x20 || c >= 0x7f) {
        i += 1;  // no command: the byte after is read for itself
        continue;
      }
      i += 2;
      continue;
    }
    if (b < 0x20 || b == 0x7f) {
      switch (b) {
        case '\r': p.x = 0; break;
        case '\n':
          end_line(p);
          p.off += p.ls;
          p.x = 0;
          break;
        case '\f':
          end_line(p);
          end_page(p);
          p.x = 0;
          break;
        case '\b': p.x = std::max<int64_t>(0, p.x - pitch(p)); break;
        case 0x0f: p.cond = true; break;
        case 0x12: p.cond = false; break;
        default: break;
      }
      ++i;
      continue;
    }
    if (b == ' ') {
      p.x += pitch(p);
      ++i;
      continue;
    }
    std::size_t len = pdfst.host.cluster(s, i);
    std::string_view cl = s.substr(i, len);
    if (len > 1 || b < 0x80) {
      bool c1 = b == 0xc2 && static_cast<unsigned char>(s[i + 1]) < 0xa0;  // U+0080..U+009F
      int w = pdfst.host.cols(cl);
      if (!c1 && w > 0) put(p, cl, w);
      i += len;
      continue;
    }
    std::string_view u = pdfst.host.cp437(b);
    put(p, u, 1);
    ++i;
  }
  end_line(p);
  end_page(p);
}

cairo_status_t string_put(void* out, const unsigned char* d, unsigned int n) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(d), n);
  return CAIRO_STATUS_SUCCESS;
}

constexpr const char* nofont =
    "No monospaced font for the PDF pages (the package fonts-dejavu-core has one)";


std::string pdf_font(bool bold) {
  std::string f = "DejaVu Sans Mono,WenQuanYi Micro Hei Mono,WenQuanYi Micro Hei,monospace";
  return bold ? f + " Bold" : f;
}

std::string pdfmod_unavailable() { return fonts() ? "" : nofont; }

std::string pdfmod_make(std::string_view stream, const paper& pp, std::string& out) {
  out.clear();
  fontset* fs = fonts();
  if (!fs) return nofont;
  cairo_surface_t* sf = cairo_pdf_surface_create_for_stream(string_put, &out, pp.width, pp.height);
  cairo_pdf_surface_set_metadata(sf, CAIRO_PDF_METADATA_CREATOR, "kinkit");
  cairo_t* cr = cairo_create(sf);
  double s = std::min({1.0, (pp.width - 2 * margin) / area_w, (pp.height - 2 * margin) / area_h});
  cairo_translate(cr, (pp.width - area_w * s) / 2, margin);
  cairo_scale(cr, s, s);
  cairo_set_source_rgb(cr, 0, 0, 0);

  printer p;
  p.cr = cr;
  p.fs = fs;
  p.lay = pango_cairo_create_layout(cr);
  PangoContext* ctx = pango_layout_get_context(p.lay);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
  pango_context_set_round_glyph_positions(ctx, FALSE);
  pango_layout_context_changed(p.lay);
  p.cap = (pp.height - 2 * margin) / s;
  print_stream(p, stream);
  if (p.pages == 0) cairo_show_page(cr);  // an empty report is one empty page
  g_object_unref(p.lay);

  cairo_status_t st = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(sf);
  if (st == CAIRO_STATUS_SUCCESS) st = cairo_surface_status(sf);
  cairo_surface_destroy(sf);
  if (st != CAIRO_STATUS_SUCCESS) {
    out.clear();
    return std::string("The PDF pages could not be made: ") + cairo_status_to_string(st);
  }
  return "";
}

}  // namespace

}  // namespace kinkit

extern "C" __attribute__((visibility("default"))) const kinkit::pdfentry* kinkit_pdf_module(
    const kinkit::pdfhost* host) {
  using namespace kinkit;
  if (!host || host->abi != pdfabi || std::strcmp(host->version, KINKIT_VERSION) != 0 ||
      !host->cluster || !host->cols || !host->cp437)
    return nullptr;
  pdfst.host = *host;
  static const pdfentry entry{pdfmod_unavailable, pdfmod_make, pdfmod_chart};
  return &entry;
}

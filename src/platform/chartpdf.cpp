// Chart pages drawn as PDF: the module side of chartpdf.h (see pdfmodule.h).
#include "platform/pdfmodule.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <utility>

namespace kinkit {

namespace {

cairo_status_t put(void* ctx, const unsigned char* p, unsigned int n) {
  static_cast<std::string*>(ctx)->append(reinterpret_cast<const char*>(p), n);
  return CAIRO_STATUS_SUCCESS;
}

// Sets t in lo: at most nl lines of width w (0: one line, not cut), cut
// with an ellipsis. Its width and height. WenQuanYi draws what DejaVu lacks (CJK).
std::pair<double, double> setl(PangoLayout* lo, const std::string& t, double w, int nl, double size,
                               PangoWeight wt, PangoStyle st) {
  PangoFontDescription* fd = pango_font_description_from_string(
      "DejaVu Sans,WenQuanYi Micro Hei,sans-serif");
  pango_font_description_set_absolute_size(fd, size * PANGO_SCALE);
  pango_font_description_set_weight(fd, wt);
  pango_font_description_set_style(fd, st);
  pango_layout_set_font_description(lo, fd);
  pango_font_description_free(fd);
  pango_layout_set_text(lo, t.c_str(), -1);
  PangoAttrList* al = pango_attr_list_new();
  pango_attr_list_insert(al, pango_attr_insert_hyphens_new(FALSE));   // a cut name is not hyphenated
  pango_layout_set_attributes(lo, al);
  pango_attr_list_unref(al);
  pango_layout_set_width(lo, w > 0 ? static_cast<int>(w * PANGO_SCALE) : -1);
  pango_layout_set_wrap(lo, PANGO_WRAP_WORD);
  pango_layout_set_height(lo, -nl);
  pango_layout_set_ellipsize(lo, w > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
  pango_layout_set_alignment(lo, PANGO_ALIGN_CENTER);
  int pw, ph;
  pango_layout_get_size(lo, &pw, &ph);
  return {pw / double(PANGO_SCALE), ph / double(PANGO_SCALE)};
}

// A line of text whose top is at y: centred in w from x, or (w 0) aligned
// at x as align says.
void show(cairo_t* cr, PangoLayout* lo, const std::string& t, double x, double y, double w,
          double size, PangoWeight wt, int align) {
  auto [tw, th] = setl(lo, t, w, 1, size, wt, PANGO_STYLE_NORMAL);
  (void)th;
  if (w == 0 && align == 1) x -= tw / 2;
  else if (w == 0 && align == 2) x -= tw;
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, lo);
}

void draw(cairo_t* cr, PangoLayout* lo, const chpage& pg) {
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  cairo_set_line_width(cr, 0.8);
  for (const chseg& s : pg.segs) {
    cairo_move_to(cr, s.x0, s.y0);
    cairo_line_to(cr, s.x1, s.y1);
  }
  cairo_stroke(cr);
  for (const chbox& b : pg.boxes) {
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.90);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_stroke(cr);
    // The name may take two lines, every other line one.
    const double pad = b.size * 0.4, tw = b.w - 2 * pad;
    struct part {
      const std::string* t;
      double size;
      PangoWeight wt;
      PangoStyle st;
      int nl;
    };
    std::vector<part> ps;
    for (std::size_t i = 0; i < b.lines.size(); ++i)
      ps.push_back({&b.lines[i], i == 0 ? b.size : b.size * 0.9,
                    i == 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, PANGO_STYLE_NORMAL, i == 0 ? 2 : 1});
    if (!b.mark.empty()) {
      // The mark names a page: set smaller where it would not fit, never cut.
      double ms = b.size * 0.85;
      const double mw = setl(lo, b.mark, 0, 1, ms, PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC).first;
      if (mw > tw && tw > 0) ms *= tw / mw * 0.98;
      ps.push_back({&b.mark, ms, PANGO_WEIGHT_NORMAL, PANGO_STYLE_ITALIC, 1});
    }
    auto height = [&] {
      double h = 0;
      for (const part& q : ps) h += setl(lo, *q.t, tw, q.nl, q.size, q.wt, q.st).second;
      return h;
    };
    double th = height();
    if (th > b.h && !ps.empty() && ps[0].nl > 1) {   // no room for a second name line
      ps[0].nl = 1;
      th = height();
    }
    double y = b.y + (b.h - th) / 2;
    for (std::size_t i = 0; i < ps.size(); ++i) {
      const part& q = ps[i];
      if (q.st == PANGO_STYLE_ITALIC) cairo_set_source_rgb(cr, 0.45, 0.1, 0.1);
      else cairo_set_source_rgb(cr, 0, 0, 0);
      const double h = setl(lo, *q.t, tw, q.nl, q.size, q.wt, q.st).second;
      cairo_move_to(cr, b.x + pad, y);
      pango_cairo_show_layout(cr, lo);
      y += h;
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const chtext& t : pg.texts)
    show(cr, lo, t.text, t.x, t.y, 0, t.size, t.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
         t.align);
}

}  // namespace

std::string pdfmod_chart(const std::vector<chpage>& pages, const std::string& title, std::string& out) {
  out.clear();
  if (pages.empty()) return "The chart has no pages";
  cairo_surface_t* sf =
      cairo_pdf_surface_create_for_stream(put, &out, pages[0].width, pages[0].height);
  cairo_pdf_surface_set_metadata(sf, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(sf, CAIRO_PDF_METADATA_CREATOR, "kinkit");
  cairo_t* cr = cairo_create(sf);
  PangoLayout* lo = pango_cairo_create_layout(cr);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(pango_layout_get_context(lo), fo);
  cairo_font_options_destroy(fo);
  // Advances rounded to whole points widen small text: a mark or name would be cut.
  pango_context_set_round_glyph_positions(pango_layout_get_context(lo), FALSE);
  pango_layout_context_changed(lo);
  for (const chpage& pg : pages) {
    cairo_pdf_surface_set_size(sf, pg.width, pg.height);
    draw(cr, lo, pg);
    cairo_show_page(cr);
  }
  g_object_unref(lo);
  cairo_destroy(cr);
  cairo_surface_finish(sf);
  cairo_status_t st = cairo_surface_status(sf);
  cairo_surface_destroy(sf);
  if (st != CAIRO_STATUS_SUCCESS) {
    out.clear();
    return std::string("The chart could not be drawn: ") + cairo_status_to_string(st);
  }
  return "";
}

}  // namespace kinkit

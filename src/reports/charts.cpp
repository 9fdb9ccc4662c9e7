/*
 * Lays out pedigree and descendant charts as pages of boxes, line segments and texts, then prints
 * them as a PDF or saves them to a file. drwchrt asks for the chart and calls pedchrt, which reads
 * parents from the files, or dscchrt, which walks the relatives loaded in graph. Both work through
 * a growing list of roots, one page for each: a line that does not fit adds a root, whose index is
 * also its page index. The page numbers written in the boxes depend on that match, and numpgs runs
 * last because it needs the total.
 */
#include "reports/charts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "database/names_dates.h"
#include "database/records.h"
#include "dialogue/prompts.h"
#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "platform/pdf.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "reports/ancestors.h"
#include "reports/paging.h"

namespace kinkit {

namespace {

constexpr double mrg = 36;      // margins
constexpr double top0 = 60;     // below the title
constexpr double ttlsz = 14;    // title size

// A display name that may wrap after its comma.
std::string chnm(int16_t rin) {
  std::string s = display_text(getprnm(rin));
  // For a name of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the whole text
  // is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  if (std::size_t c = s.find(','); c != std::string::npos) s.insert(c + 1, "\u200b");
  return s;
}

// The name and the "(rin) years" line of a person's box.
std::vector<std::string> boxlns(int16_t rin) {
  std::vector<std::string> ls{chnm(rin)};
  const indvstr& in = read_indv(rin);
  // A year of 0 counts as unknown: a birth in 1950 with no death year gives "(8)  b. 1950" for rin
  // 8, and with neither year only the rin is shown.
  const int b = convdate(in.birth.evdate).year;
  const int d = convdate(in.death.evdate).year;
  std::string l = "(";
  l.append(std::to_string(rin)).append(")");
  if (b && d) l.append("  ").append(std::to_string(b)).append("\u2013").append(std::to_string(d));
  else if (b) l.append("  b. ").append(std::to_string(b));
  else if (d) l.append("  d. ").append(std::to_string(d));
  ls.push_back(l);
  return ls;
}

// A page of w by h with the title, and the line naming what it continues.
chpage newpg(double w, double h, const std::string& ttl, const std::string& sub) {
  chpage pg;
  pg.width = w;
  pg.height = h;
  pg.texts.push_back({mrg, 22, ttlsz, ttl, true, 0});
  if (!sub.empty()) pg.texts.push_back({w - mrg, 26, 9, sub, false, 2});
  return pg;
}

// "page i of n" at the foot of every page.
void numpgs(std::vector<chpage>& pgs) {
  const std::string n = std::to_string(pgs.size());
  // A chart of one page gets no page number.
  if (pgs.size() < 2) return;
  for (std::size_t i = 0; i < pgs.size(); ++i)
    pgs[i].texts.push_back({pgs[i].width - mrg, pgs[i].height - 26, 8,
                            "page " + std::to_string(i + 1) + " of " + n, false, 2});
}

std::string cntpg(std::size_t i) { return "continued on page " + std::to_string(i + 1); }

}  // namespace

std::vector<chpage> pedchrt(int16_t rin, int16_t gens, double pw, double ph) {
  // The same person's parents are wanted for the next column, for the continuation marks and again
  // on a further page; the cache saves reading the records each time.
  std::unordered_map<int16_t, std::pair<int16_t, int16_t>> pcache;
  auto parents = [&](int16_t r) {
    auto it = pcache.find(r);
    if (it == pcache.end()) it = pcache.emplace(r, prnts(r)).first;
    return it->second;
  };
  struct root {
    int16_t rin, gen;
    std::size_t from;
  };
  std::vector<root> roots{{rin, 1, 0}};
  // Maps a person to the page that starts with them, so a person reached by several lines is
  // continued on one page and each mark names it. This also bounds the number of pages.
  std::unordered_map<int16_t, std::size_t> pgof{{rin, 0}};
  std::vector<chpage> pgs;
  const std::string ttl = "Pedigree chart of " + chnm(rin);
  for (std::size_t p = 0; p < roots.size(); ++p) {
    // A copy, since push_back on roots below may move the elements.
    const root rt = roots[p];
    // With gens 6 and a root in generation 4, three columns remain, the root's own included.
    const int k = std::min<int>(pedpg, gens - rt.gen + 1);
    std::vector<std::vector<int16_t>> col(static_cast<std::size_t>(k));
    col[0] = {rt.rin};
    // Column c has 2^c places, and the parents of place i are at 2i and 2i + 1. An unknown person
    // is kept as 0 and passes two zeros on, so the others keep their places.
    for (int c = 1; c < k; ++c)
      for (int16_t ch : col[c - 1]) {
        auto [f, m] = ch ? parents(ch) : std::pair<int16_t, int16_t>{0, 0};
        col[c].push_back(f);
        col[c].push_back(m);
      }
    // The lines that go on beyond the last column.
    std::vector<std::string> marks(col[k - 1].size());
    bool anymk = false;
    // Looks further only when the last column is not yet the last generation asked for.
    if (rt.gen + k - 1 < gens)
      for (std::size_t i = 0; i < col[k - 1].size(); ++i) {
        int16_t r = col[k - 1][i];
        auto [f, m] = r ? parents(r) : std::pair<int16_t, int16_t>{0, 0};
        if (!f && !m) continue;
        // roots.size() is the index the new root is about to get. For a person already known,
        // it->second is the earlier page instead.
        auto [it, isnew] = pgof.emplace(r, roots.size());
        // The person is drawn again as the first box of the new page, hence the generation of this
        // page's last column.
        if (isnew) roots.push_back({r, static_cast<int16_t>(rt.gen + k - 1), p});
        marks[i] = cntpg(it->second);
        anymk = true;
      }
    // Landscape when the chart is wider than tall.
    const double nw = k * 160.0, nh = std::ldexp(40.0, k - 1);
    const double W = nw > nh ? std::max(pw, ph) : std::min(pw, ph);
    const double H = nw > nh ? std::min(pw, ph) : std::max(pw, ph);
    chpage pg = newpg(W, H, ttl, p == 0 ? "" : "continued from page " + std::to_string(rt.from + 1));
    const double uw = W - 2 * mrg, uh = H - top0 - mrg;
    const double colw = uw / k, gap = std::min(28.0, colw * 0.12), bw = colw - gap;
    // Boxes are as tall as their column leaves room for: a name of two
    // lines where it fits, the text no larger than 10 points.
    const double nl = 2 + (anymk ? 1 : 0);
    // The height allows one line more than nl for a wrapped name: 3 * 12.2 + 6 = 42.6 points
    // without marks. It is held to 86% of the place, so that neighbours in a column do not touch.
    auto bhof = [&](int c) { return std::min((nl + 1) * 12.2 + 6, uh / std::ldexp(1.0, c) * 0.86); };
    // The middle of place i when the height is divided into 2^c equal parts. A person's middle
    // thus falls halfway between the parents': column 1 has them at 1/4 and 3/4, column 0 at 1/2.
    auto yc = [&](int c, std::size_t i) { return top0 + (static_cast<double>(i) + 0.5) * uh / std::ldexp(1.0, c); };
    for (int c = 0; c < k; ++c)
      for (std::size_t i = 0; i < col[c].size(); ++i) {
        const int16_t r = col[c][i];
        if (!r) continue;
        const double x = mrg + c * colw, y = yc(c, i);
        const double bh = bhof(c);
        // The smallest limit sets the text size: 10 points, nl lines within the height, or the box
        // width.
        chbox b{x, y - bh / 2, bw, bh, std::min({10.0, bh / (nl * 1.22 + 0.6), bw / 10.5}), boxlns(r),
                c == k - 1 ? marks[i] : ""};
        pg.boxes.push_back(std::move(b));
        if (c + 1 < k) {
          // The line leaves the box, turns in the middle of the gap, runs to the parent's height
          // and enters the next column; a parent not on file gets none.
          const double xm = x + bw + gap / 2;
          for (std::size_t j : {2 * i, 2 * i + 1}) {
            if (!col[c + 1][j]) continue;
            const double yp = yc(c + 1, j);
            pg.segs.push_back({x + bw, y, xm, y});
            pg.segs.push_back({xm, y, xm, yp});
            pg.segs.push_back({xm, yp, x + colw, yp});
          }
        }
      }
    pgs.push_back(std::move(pg));
  }
  numpgs(pgs);
  return pgs;
}

namespace {

struct dnode {
  const reltyp* r;
  std::vector<std::string> lns;
  // Indexes into the tree's vector and not pointers, because the vector moves as it grows.
  std::vector<std::size_t> kids;
};

// r and its descendants below it down to depth left, in the tree t; r's index.
std::size_t mktree(std::vector<dnode>& t, const reltyp* r, int left) {
  const std::size_t me = t.size();
  t.push_back({r, boxlns(r->rin), {}});
  int nm = 0;
  for (const mrrtyp* m = r->fsmrf; m; m = nxfam(r, m)) {
    const reltyp* s = spsin(r, m);
    // Only marriages with a spouse found are counted. Four of them give two "m." lines and "and 2
    // more marriages".
    if (s && ++nm <= 2) t[me].lns.push_back("m. " + chnm(s->rin));
  }
  if (nm > 2) t[me].lns.push_back("and " + std::to_string(nm - 2) + " more marriages");
  if (r->dup || left <= 0) return me;   // a further instance: drawn where first met
  for (const mrrtyp* m = r->fsmrf; m; m = nxfam(r, m))
    for (const reltyp* c = m->fsch; c; c = ysib(c)) {
      // The index is taken before t[me] is looked up: mktree adds nodes and may move them, so a
      // reference formed earlier would dangle.
      const std::size_t k = mktree(t, c, left - 1);
      t[me].kids.push_back(k);
    }
  return me;
}

// Leaves of n's tree cut at depth k.
int leaves(const std::vector<dnode>& t, std::size_t n, int k) {
  // A node at the cut counts as one leaf however many descendants it has, since it is drawn as one
  // box.
  if (k == 0 || t[n].kids.empty()) return 1;
  int s = 0;
  for (std::size_t c : t[n].kids) s += leaves(t, c, k - 1);
  return s;
}

int depth(const std::vector<dnode>& t, std::size_t n) {
  int d = 0;
  for (std::size_t c : t[n].kids) d = std::max(d, 1 + depth(t, c));
  return d;
}

}  // namespace

std::vector<chpage> dscchrt(const reltyp* r, int16_t gens, double pw, double ph) {
  std::vector<dnode> t;
  // gens includes the starting person, so one less remains below.
  mktree(t, r, gens - 1);
  const double lng = std::max(pw, ph), sht = std::min(pw, ph);
  // Leaves that fit across the long side at 64 points each: a side of 792 points gives (792 - 72)
  // / 64, so 11.
  const int cap = std::max(1, static_cast<int>((lng - 2 * mrg) / 64));
  // At least two rows, so that a page can show children below its root.
  const int rowmx = std::max(2, static_cast<int>((sht - top0 - mrg) / 72));
  struct root {
    std::size_t n, from;
  };
  std::vector<root> roots{{0, 0}};
  std::vector<chpage> pgs;
  const std::string ttl = "Descendant chart of " + chnm(r->rin);
  for (std::size_t p = 0; p < roots.size(); ++p) {
    const root rt = roots[p];
    // Generations below the root on this page, limited first by the rows and then by the width.
    // The loop stops at 1 even when the leaves are too many; a continued root has children, so
    // each further page gets at least one generation on and the roots run out.
    int k = std::min(depth(t, rt.n), rowmx - 1);
    while (k > 1 && leaves(t, rt.n, k) > cap) --k;
    // Place the tree cut at depth k: leaves left to right, parents centred.
    struct place {
      std::size_t n;
      int d;
      double cx;
    };
    std::vector<place> pl;
    std::vector<std::pair<std::size_t, std::size_t>> links;   // parent, child (indices in pl)
    double nxleaf = 0;
    std::size_t nl = 2;
    // Takes itself as an argument because a lambda cannot call itself by name. It returns an
    // index, as pl may move during the recursion.
    auto put = [&](auto&& self, std::size_t n, int d) -> std::size_t {
      const std::size_t me = pl.size();
      pl.push_back({n, d, 0});
      // The name may take two lines.
      nl = std::max(nl, t[n].lns.size() + 1 + (d == k && !t[n].kids.empty() ? 1 : 0));
      if (d == k || t[n].kids.empty()) {
        // Leaves are centred at 0.5, 1.5, 2.5 and so on, in slots; a parent of those three comes
        // to stand at (0.5 + 2.5) / 2 = 1.5.
        pl[me].cx = nxleaf++ + 0.5;
        return me;
      }
      std::vector<std::size_t> cs;
      for (std::size_t kid : t[n].kids) cs.push_back(self(self, kid, d + 1));
      // Added after all the children are placed, so that one parent's links stand together; the
      // drawing loop below relies on it.
      for (std::size_t c : cs) links.push_back({me, c});
      pl[me].cx = (pl[cs.front()].cx + pl[cs.back()].cx) / 2;
      return me;
    };
    put(put, rt.n, 0);
    const int rows = k + 1;
    // A leaf is reckoned 120 points wide and a row 90 high: 8 leaves in 4 rows give 960 by 360,
    // landscape.
    const double nw = nxleaf * 120, nh = rows * 90.0;
    const double W = nw > nh ? lng : sht, H = nw > nh ? sht : lng;
    chpage pg = newpg(W, H, ttl, p == 0 ? "" : "continued from page " + std::to_string(rt.from + 1));
    const double uw = W - 2 * mrg, uh = H - top0 - mrg;
    const double slotw = uw / nxleaf, rowh = uh / rows;
    const double bw = std::min(170.0, slotw * 0.92);
    const double lns = static_cast<double>(nl);
    // The last limit keeps the box height, computed from this size below, within 70% of the row,
    // which leaves room for the lines between rows. nl is the largest line count on the page, so
    // all its boxes are equally high.
    const double sz = std::min({9.5, bw / 9.5, rowh * 0.7 / (lns * 1.22 + 0.6)});
    const double bh = sz * (lns * 1.22 + 0.6);
    auto bx = [&](const place& q) { return mrg + q.cx * slotw - bw / 2; };
    auto by = [&](const place& q) { return top0 + q.d * rowh; };
    for (const place& q : pl) {
      chbox b{bx(q), by(q), bw, bh, sz, t[q.n].lns, ""};
      if (q.d == k && !t[q.n].kids.empty()) {
        // Each tree node has its own place, so no map is needed here: the new root is the last
        // one, and its index gives the page for the mark.
        roots.push_back({q.n, p});
        b.mark = cntpg(roots.size() - 1);
      }
      pg.boxes.push_back(std::move(b));
    }
    // i is advanced by the inner loop, which consumes all the links of one parent.
    for (std::size_t i = 0; i < links.size();) {
      const place& a = pl[links[i].first];
      const double x = mrg + a.cx * slotw, ym = by(a) + bh + (rowh - bh) / 2;
      pg.segs.push_back({x, by(a) + bh, x, ym});
      // Starting from the parent's own x makes the crossbar reach the parent's line as well as the
      // outermost children.
      double lo = x, hi = x;
      for (const std::size_t pa = links[i].first; i < links.size() && links[i].first == pa; ++i) {
        const place& c = pl[links[i].second];
        const double cx = mrg + c.cx * slotw;
        pg.segs.push_back({cx, ym, cx, by(c)});
        lo = std::min(lo, cx);
        hi = std::max(hi, cx);
      }
      pg.segs.push_back({lo, ym, hi, ym});
    }
    pgs.push_back(std::move(pg));
  }
  numpgs(pgs);
  return pgs;
}

void drwchrt() {
  int16_t& sbjrin = run_parameters.sbjrin;
  sbjrin = getrin(1, "ENTER starting rin");
  int16_t kd = solint(1, 1, chkds);
  while (kd != 1 && kd != 2) kd = solint(1, 1, chkds);
  int16_t g = geti(kd == 1 ? 4 : 3, "ENTER generations to draw");
  // The limit for ancestors serves both kinds of chart, and at least one generation is drawn.
  g = std::clamp<int16_t>(g, 1, ancmx);
  const paper pp = print_paper();
  std::vector<chpage> pgs;
  if (kd == 1) {
    if (!vldrin(sbjrin)) return;
    pgs = pedchrt(sbjrin, g, pp.width, pp.height);
  } else {
    // Loads no ancestors and g - 1 generations below, since g counts the person. The pedigree
    // branch needs no loading, as pedchrt reads the files itself.
    graph.upmx = 0;
    graph.dwmx = static_cast<int16_t>(g - 1);
    if (!ldindv(sbjrin)) return;
    pgs = dscchrt(graph.fsrl, g, pp.width, pp.height);
  }
  const std::string ttl = (kd == 1 ? "Pedigree chart of " : "Descendant chart of ") +
                          display_text(getprnm(sbjrin));
  std::string pdf;
  std::string why = chart_pdf(pgs, ttl, pdf);
  // A text from chart_pdf is the reason for failure; it is shown and nothing is printed or saved.
  if (!why.empty()) {
    dspnote(why);
    return;
  }
  std::string msg;
  // When the printer does not take the document, the chart is saved to a file instead, and what
  // the printer reported in msg is shown ahead of the file's line.
  if (is_prn(output.otfp) && prn_pdfdoc(output.otfp, pdf, ttl, msg)) {
    dspnote(msg.empty() ? prn_taken() : msg);
    return;
  }
  const std::string nm = keep_new(pdf, "chart-" + std::to_string(sbjrin), "pdf", false);
  const std::string ln = nm.empty() ? "The chart could not be written: " + std::string(std::strerror(errno))
                                    : "Chart written to " + nm;
  dspnote(msg.empty() ? ln : msg + "; " + ln);
}

}  // namespace kinkit

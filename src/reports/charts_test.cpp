#include "reports/charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "pafbuild.h"
#include "pdfcheck.h"
#include "platform/chartpdf.h"
#include "session.h"

namespace kinkit {
namespace {

constexpr double a4w = 595.276, a4h = 841.890;

// The text of each page of a PDF without blanks, line ends or the breaks
// that let a name wrap after its comma.
std::vector<std::string> pagetext(const std::string& path) {
  std::string t = command_output("pdftotext '" + path + "' - 2>/dev/null");
  std::vector<std::string> pgs(1);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 3, "\xe2\x80\x8b") == 0) {
      i += 2;
    } else if (t[i] == '\f') {
      pgs.emplace_back();
    } else if (t[i] != ' ' && t[i] != '\n') {
      pgs.back() += t[i];
    }
  }
  if (pgs.back().empty()) pgs.pop_back();
  return pgs;
}

std::string drawn(const std::vector<chpage>& pgs, const std::string& dir) {
  std::string pdf;
  EXPECT_EQ(chart_pdf(pgs, "test", pdf), "");
  const std::string path = dir + "/c.pdf";
  pafbuild::writefile(path, pdf);
  return path;
}

// S (born 1950) with parents F and M; F's line of fathers goes on seven
// generations above F, each named by its generation: Gen3 is S's grandfather.
struct pedigree {
  pafbuild::pafdb db;
  int16_t S;
  pedigree() {
    S = db.addindv("Ash", "Sam", 'M');
    db.person(S).birth.evdate = pafbuild::mkdate(1950, 3, 12);
    int16_t F = db.addindv("Ash", "Finn", 'M'), M = db.addindv("Dale", "Mia", 'F');
    db.person(F).death.evdate = pafbuild::mkdate(1990, 1, 2);
    db.addchild(db.addfam(F, M), S);
    for (int g = 3, c = F; g <= 9; ++g) {
      int16_t f = db.addindv("Ash", "Gen" + std::to_string(g), 'M');
      db.addchild(db.addfam(f, 0), static_cast<int16_t>(c));
      c = f;
    }
  }
};

TEST(Pedchrt, FourGenerationsOnOneLandscapePage) {
  pedigree p;
  pafbuild::tmpdir d;
  p.db.write(d.path);
  pafbuild::openpaf(d.path);
  const std::string f = drawn(pedchrt(p.S, 4, a4w, a4h), d.path);
  EXPECT_EQ(pdf_pages(f), 1);
  EXPECT_EQ(pdf_size(f), "841.89 x 595.276 pts (A4)");
  const std::vector<std::string> t = pagetext(f);
  ASSERT_EQ(t.size(), 1u);
  for (const char* s : {"PedigreechartofASH,Sam", "ASH,Sam(1)b.1950", "ASH,Finn(2)d.1990",
                        "DALE,Mia(3)", "ASH,Gen3(4)", "ASH,Gen4(5)"})
    EXPECT_NE(t[0].find(s), std::string::npos) << s << " in " << t[0];
  EXPECT_EQ(t[0].find("Gen5"), std::string::npos) << t[0];
  EXPECT_EQ(t[0].find("continued"), std::string::npos) << t[0];
}

TEST(Pedchrt, ALineBeyondSixGenerationsGoesOnOnAFurtherPage) {
  pedigree p;
  pafbuild::tmpdir d;
  p.db.write(d.path);
  pafbuild::openpaf(d.path);
  const std::vector<chpage> pgs = pedchrt(p.S, 8, a4w, a4h);
  ASSERT_EQ(pgs.size(), 2u);
  // The mark stands in the box of the sixth generation, whose line goes on.
  std::vector<std::string> marked;
  for (const chbox& b : pgs[0].boxes)
    if (!b.mark.empty()) marked.push_back(b.lines[0] + " " + b.mark);
  EXPECT_EQ(marked, std::vector<std::string>{"ASH,\u200bGen6 continued on page 2"});
  const std::string f = drawn(pgs, d.path);
  ASSERT_EQ(pdf_pages(f), 2);
  EXPECT_EQ(pdf_size(f), "595.276 x 841.89 pts (A4)");   // six generations stand upright
  const std::vector<std::string> t = pagetext(f);
  ASSERT_EQ(t.size(), 2u);
  for (const char* s : {"ASH,Gen6", "continuedonpage2", "page1of2"})
    EXPECT_NE(t[0].find(s), std::string::npos) << s << " in " << t[0];
  EXPECT_EQ(t[0].find("Gen7"), std::string::npos) << t[0];
  for (const char* s : {"continuedfrompage1", "ASH,Gen6(7)", "ASH,Gen7(8)", "ASH,Gen8(9)", "page2of2"})
    EXPECT_NE(t[1].find(s), std::string::npos) << s << " in " << t[1];
  EXPECT_EQ(t[1].find("Gen9"), std::string::npos) << t[1];
}

// R with three children, C1 to C3, each with five: too wide for one page.
struct wide {
  pafbuild::pafdb db;
  int16_t R;
  wide() {
    R = db.addindv("Oak", "Root", 'M');
    int16_t m = db.addfam(R, db.addindv("Elm", "Wife", 'F'));
    for (int i = 1; i <= 3; ++i) {
      int16_t c = db.addindv("Oak", std::string("C").append(std::to_string(i)), 'M');
      db.addchild(m, c);
      int16_t mc = db.addfam(c, 0);
      for (int j = 1; j <= 5; ++j)
        db.addchild(mc, db.addindv("Oak", std::string("G").append(std::to_string(i)).append(std::to_string(j)), 'F'));
    }
  }
};

std::vector<chpage> dscof(int16_t r, int16_t gens) {
  graph.upmx = 0;
  graph.dwmx = static_cast<int16_t>(gens - 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ldindv(r), 1);
  testing::internal::GetCapturedStdout();
  return dscchrt(graph.fsrl, gens, a4w, a4h);
}

TEST(Dscchrt, ATreeTooWideForAPageIsSplitWithContinuationMarks) {
  wide w;
  pafbuild::tmpdir d;
  w.db.write(d.path);
  pafbuild::openpaf(d.path);
  start_dialogue("");
  const std::string f1 = drawn(dscof(w.R, 2), d.path);
  EXPECT_EQ(pdf_pages(f1), 1);
  EXPECT_EQ(pdf_size(f1), "841.89 x 595.276 pts (A4)");
  const std::string f = drawn(dscof(w.R, 3), d.path);
  ASSERT_EQ(pdf_pages(f), 4);
  const std::vector<std::string> t = pagetext(f);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_NE(t[0].find("DescendantchartofOAK,Root"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("m.ELM,Wife"), std::string::npos) << t[0];
  for (int i = 1; i <= 3; ++i) {
    const std::string c = "OAK,C" + std::to_string(i);
    EXPECT_NE(t[0].find("continuedonpage" + std::to_string(i + 1)), std::string::npos) << t[0];
    EXPECT_NE(t[i].find("continuedfrompage1"), std::string::npos) << t[i];
    EXPECT_NE(t[i].find(c), std::string::npos) << t[i];
    for (int j = 1; j <= 5; ++j)
      EXPECT_NE(t[i].find("OAK,G" + std::to_string(i) + std::to_string(j)), std::string::npos) << t[i];
  }
  EXPECT_EQ(t[0].find("OAK,G"), std::string::npos) << t[0];
}

// A continuation mark too long for its box is set smaller, never cut: the
// page it names must stay readable. Each word of the mark stands whole
// inside the box (an ellipsis would run "page 12" into one word).
TEST(Chartpdf, AContinuationMarkIsNeverCut) {
  pafbuild::tmpdir d;
  chpage pg;
  pg.width = a4h;
  pg.height = a4w;
  pg.boxes.push_back({100, 100, 56, 40, 6, {"OAK,\u200bRoot", "(1)  1900\u20131970"}, "continued on page 12"});
  const std::string f = drawn({pg}, d.path);
  const std::string bb = command_output("pdftotext -bbox '" + f + "' - 2>/dev/null");
  std::vector<std::pair<std::string, double>> words;   // each word and its right edge
  for (std::size_t at = bb.find("<word "); at != std::string::npos; at = bb.find("<word ", at + 1)) {
    const std::size_t x = bb.find("xMax=\"", at) + 6, gt = bb.find('>', at) + 1;
    words.emplace_back(bb.substr(gt, bb.find('<', gt) - gt), std::stod(bb.substr(x)));
  }
  std::vector<std::string> mark;
  double right = 0;
  for (std::size_t i = words.size() < 4 ? 0 : words.size() - 4; i < words.size(); ++i) {
    mark.push_back(words[i].first);
    right = std::max(right, words[i].second);
  }
  EXPECT_EQ(mark, (std::vector<std::string>{"continued", "on", "page", "12"})) << bb;
  EXPECT_LE(right, 156.0) << bb;
}

// Typed ahead on the screen the chart goes to a new file of the current
// folder, never over one; a .pdf file chosen in task 9 takes it, and a
// report written there after it is kept beside it.
TEST(Drwchrt, WhereTheChartGoes) {
  pedigree p;
  const std::string dir = make_temp_dir();
  p.db.write(dir);
  const std::string s = std::to_string(p.S);
  pafbuild::writefile(dir + "/chart-" + s + ".pdf", "mine");
  session_result r = run_kinkit("8 " + s + " 1 4\n8 " + s + " 2 3\n9 3 fam.pdf 1\n8 " + s +
                                    " 1 4\n2 " + s + " 2\n0\n",
                                dir, {"KINKIT_PAPER=a4"});
  EXPECT_EQ(r.status, 0);
  EXPECT_STREQ(chkds[0], "1.Pedigree chart  2.Descendant chart");
  EXPECT_EQ(pafbuild::readfile(dir + "/chart-" + s + ".pdf"), "mine");
  for (const char* m : {"Chart written to chart-%s-2.pdf", "Chart written to chart-%s-3.pdf",
                        "Chart written to fam.pdf",
                        "fam.pdf holds a chart: the report is kept in kinkit-1.pdf"}) {
    std::string want = m;
    if (auto at = want.find("%s"); at != std::string::npos) want.replace(at, 2, s);
    EXPECT_NE(r.out.find(want), std::string::npos) << want << " in " << r.out;
  }
  EXPECT_NE(pagetext(dir + "/chart-" + s + "-2.pdf")[0].find("PedigreechartofASH,Sam"), std::string::npos);
  EXPECT_NE(pagetext(dir + "/chart-" + s + "-3.pdf")[0].find("DescendantchartofASH,Sam"), std::string::npos);
  EXPECT_EQ(pdf_pages(dir + "/fam.pdf"), 1);
  EXPECT_NE(pagetext(dir + "/fam.pdf")[0].find("PedigreechartofASH,Sam"), std::string::npos);
  const std::string kept = pagetext(dir + "/kinkit-1.pdf")[0];
  EXPECT_NE(kept.find("Descendantsof"), std::string::npos) << kept;
  EXPECT_NE(kept.find("ASH,Sam"), std::string::npos) << kept;
  command_output("rm -rf '" + dir + "'");
}

}  // namespace
}  // namespace kinkit

#include "platform/pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "pafbuild.h"
#include "platform/text.h"
#include "pdfcheck.h"
#include "session.h"

namespace kinkit {
namespace {

struct PdfTest : ::testing::Test {
  pafbuild::tmpdir d;
  const std::string& dir = d.path;

  // Renders stream on paper and returns the file's path.
  std::string render(const std::string& stream, const char* paper = "a4") {
    std::string path = dir + "/out.pdf";
    EXPECT_EQ(write_pdf(stream, path, paper_named(paper)), "");
    return path;
  }
};

// The lines as a report writes them: each ends in CR LF.
std::string crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::vector<std::string> numbered(int n, const std::string& tail) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i) + (tail.empty() ? "" : "  " + tail));
  return v;
}

TEST_F(PdfTest, EachFormatFillsItsPagesAndWrapsLongLines) {
  struct fmt {
    const char* ctl;
    int cpi, lpi, lines, cols;
  };
  const fmt fmts[] = {
      {"\x12\x1b" "A\x0c\x1b" "2", 10, 6, 60, 80},  // ESC A 12 carries a form-feed byte
      {"\x0f\x1b" "2", 17, 6, 60, 136},
      {"\x0f\x1b" "0", 17, 8, 80, 136},
  };
  const std::string longtail(200, 'x');
  for (auto [paper, size] : {std::pair{"a4", "(A4)"}, std::pair{"letter", "(letter)"}}) {
    for (const fmt& f : fmts) {
      SCOPED_TRACE(std::string(paper) + " " + std::to_string(f.cpi) + " cpi, " +
                   std::to_string(f.lines) + " lines");
      std::vector<std::string> p1 = numbered(f.lines, "ASHCOMBE, Mary   rin 57");
      std::vector<std::string> p2 = numbered(f.lines, longtail);
      std::string path =
          render(f.ctl + std::string("\r\n\f") + crlf(p1) + "\f" + crlf(p2) + "\f", paper);
      // Every long line goes on over as many lines as it needs, and those
      // over the pages the paper takes; not a character is lost.
      std::vector<std::string> want;
      for (const std::string& l : p2)
        for (std::size_t at = 0; at < l.size(); at += static_cast<std::size_t>(f.cols))
          want.push_back(l.substr(at, static_cast<std::size_t>(f.cols)));
      EXPECT_NE(pdf_size(path).find(size), std::string::npos) << pdf_size(path);
      auto pages = pdf_text(path, f.cpi, f.lpi);
      ASSERT_GE(pages.size(), 3u);
      EXPECT_EQ(pdf_pages(path), static_cast<int>(pages.size()));
      EXPECT_EQ(pages[0], p1);
      std::vector<std::string> rest;
      for (std::size_t q = 1; q < pages.size(); ++q) {
        rest.insert(rest.end(), pages[q].begin(), pages[q].end());
      }
      EXPECT_EQ(rest, want);
    }
  }
}

TEST_F(PdfTest, BoldUtf8AndCodePage437Letters) {
  // "B BS B" strikes twice; 0x81 and 0x9A are u and U with umlauts in code
  // page 437; BEL, TAB and ESC E (an unknown command) are dropped.
  std::string path = render(
      "\x0f\x1b" "2\r\n\f"
      "K\bKi\bin\bnk\bki\bit\bt  M\xc3\xbcller, J\xc3\xb6rg\r\n"
      "\x81" "ber \x9a" "BER\a\t\x1b" "Eend\r\n");
  auto pages = pdf_text(path, 17, 6);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"Kinkit  Müller, Jörg", "über ÜBERend"}));
  std::string fonts = pdf_fonts(path);
  EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
}

// A Chinese name is drawn from a CJK font, two cells to a letter, so what
// follows it stands in its column; a letter with a combining accent is one
// cell.
TEST_F(PdfTest, WideLettersTakeTwoCellsAndComeBackAsText) {
  std::string path = render(
      "\x12\x1b" "2\r\n\f"
      "\xe7\x8e\x8b,\xe7\xa7\x80\xe8\x8b\xb1  (5) x\r\n"   // 王,秀英
      "WANG,XY  (6) x\r\n"
      "Lefe\xcc\x80vre   (7) x\r\n");
  auto pages = pdf_text(path, 10, 6);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 3u);
  EXPECT_EQ(pages[0][0], "\xe7\x8e\x8b,\xe7\xa7\x80\xe8\x8b\xb1  (5) x");
  EXPECT_EQ(pages[0][1], "WANG,XY  (6) x");
  EXPECT_EQ(text_cols(pages[0][0]), text_cols(pages[0][1]));
  // pdftotext gives the accent back composed or not; either stands in one cell.
  EXPECT_EQ(text_nfc(pages[0][2]), "Lef\xc3\xa8vre   (7) x");
  std::string fonts = pdf_fonts(path);
  EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
}

TEST_F(PdfTest, PagesBeginOnlyWhenSomethingIsPutOnThem) {
  struct pagecase {
    const char* what;
    std::string stream;
    std::vector<std::vector<std::string>> pages;
  };
  const pagecase cases[] = {
      {"form feeds around and between pages", "\x0f\x1b" "0\r\n\f\fone\r\n\f\r\n\r\n\ftwo\f\f", {{"one"}, {"two"}}},
      {"a page of blanks and line ends", "one\f   \r\n\r\n\ftwo\r\n", {{"one"}, {"two"}}},
      {"an empty stream", "", {}},
      {"a stream of line ends", "\r\n\r\n\n", {}},
  };
  for (const pagecase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = render(c.stream);
    EXPECT_EQ(pdf_pages(path), c.pages.empty() ? 1 : static_cast<int>(c.pages.size()));
    if (!c.pages.empty()) {
      EXPECT_EQ(pdf_text(path, 10, 6), c.pages);
    }
  }
}

TEST_F(PdfTest, FullPaperGoesOnToTheNextPage) {
  // A4 holds 70 lines at 1/6 inch inside its margins, letter 64.
  for (auto [paper, fit] : {std::pair{"a4", 70}, std::pair{"letter", 64}}) {
    SCOPED_TRACE(paper);
    std::vector<std::string> lines = numbered(100, "");
    std::string path = render(crlf(lines), paper);
    auto pages = pdf_text(path, 10, 6);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], std::vector<std::string>(lines.begin(), lines.begin() + fit));
    EXPECT_EQ(pages[1], std::vector<std::string>(lines.begin() + fit, lines.end()));
  }
}

TEST_F(PdfTest, AFileThatCannotBeWrittenIsNamed) {
  std::string path = dir + "/no/such/dir/out.pdf";
  std::string why = write_pdf("text\r\n", path, paper_named("a4"));
  EXPECT_EQ(why, "Cannot write " + path + ": No such file or directory");
}

// Cells print left to right as a printer prints them: letters of a
// right-to-left script beside them turn no bracket round. "(10) " is drawn
// the same beside Latin and beside Arabic letters.
TEST_F(PdfTest, ABracketBesideRightToLeftLettersIsNotMirrored) {
  const std::string path = render("\x1b" "2\r\n(10) ab\r\n(10) \u0639\u0628\r\n");
  command_output("pdftoppm -gray -r 120 -f 1 -l 1 '" + path + "' '" + dir + "/pg'");
  std::ifstream pgm(dir + "/pg-1.pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, mx = 0;
  pgm >> magic >> w >> h >> mx;
  pgm.get();
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h);
  pgm.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
  ASSERT_EQ(magic, "P5");
  ASSERT_TRUE(pgm);
  auto ink = [&](int x, int y) { return px[static_cast<std::size_t>(y) * w + x] < 128; };
  // The first 40 pixels from the left edge of the text hold "(10)" and no
  // more (4 cells at 10 an inch); the picture of each line in them.
  int x0 = w;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < x0; ++x)
      if (ink(x, y)) x0 = x;
  std::vector<std::string> lines;
  bool in = false;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + 40 && x < w; ++x) row += ink(x, y) ? '#' : '.';
    const bool any = row.find('#') != std::string::npos;
    if (any && !in) lines.emplace_back();
    if (any) lines.back() += row + "\n";
    in = any;
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
}

TEST(PdfPaper, SettingsInOrder) {
  pafbuild::tmpdir d;
  std::ofstream(d.path + "/papersize") << "# the paper\nletter\n";
  scoped_env home("HOME", d.path.c_str());
  scoped_env xdg("XDG_CONFIG_HOME", nullptr);
  struct envcase {
    const char *kinkit, *papersize, *conf, *expect;
  };
  const envcase cases[] = {
      {"A4", "letter", "papersize", "a4"},
      {"letter", nullptr, nullptr, "letter"},
      {"tabloid", "a5", nullptr, "a5"},  // an unknown name is passed over
      {nullptr, nullptr, "papersize", "letter"},
      {nullptr, "legal", "papersize", "legal"},
  };
  for (const envcase& c : cases) {
    std::string conf = c.conf ? d.path + "/" + c.conf : "";
    scoped_env k("KINKIT_PAPER", c.kinkit);
    scoped_env p("PAPERSIZE", c.papersize);
    scoped_env pc("PAPERCONF", c.conf ? conf.c_str() : nullptr);
    EXPECT_EQ(print_paper().name, c.expect);
  }
}

}  // namespace
}  // namespace kinkit

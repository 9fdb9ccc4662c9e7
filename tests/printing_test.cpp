// Reports of the sample family printed by the program as PDF pages, read
// back with poppler's tools and compared with the same report in a text file.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "pafbuild.h"
#include "pdfcheck.h"
#include "platform/text.h"
#include "session.h"

namespace kinkit {
namespace {

using pages = std::vector<std::vector<std::string>>;

// A copy of the sample family's database in a folder of its own.
struct sample {
  pafbuild::tmpdir d;
  sample() {
    std::filesystem::copy(KINKIT_BINARY_DIR "/sample", d.path,
                          std::filesystem::copy_options::recursive);
  }
  std::string file(const std::string& name) const { return pafbuild::readfile(d.path + "/" + name); }
};

std::string masked(const std::string& line) {
  static const std::regex date("[A-Z][a-z]{2} [A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d \\d{4}");
  return std::regex_replace(line, date, "Www Mmm dd hh:mm:ss yyyy");
}

// A character, BS and the same character, as the one character it prints.
std::string struck_once(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != '\b') {
      out += c;
      continue;
    }
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) out.pop_back();
    if (!out.empty()) out.pop_back();
  }
  return out;
}

// A text report's pages as a printer shows them at cols characters a line:
// a page at each form feed (the control-string line before the first one
// shows nothing), a line longer than cols going on over the next lines and
// a page longer than the paper's cap lines (0: any) over the next page,
// trailing blanks and blank lines at a page's end dropped.
pages printed(const std::string& text, std::size_t cols, std::size_t cap = 0) {
  pages pp;
  std::size_t at = text.find("\r\n\f");
  EXPECT_NE(at, std::string::npos);
  for (std::size_t b = at + 3; b <= text.size();) {
    std::size_t e = std::min(text.find('\f', b), text.size());
    std::vector<std::string> page;
    for (std::size_t l = b; l < e;) {
      std::size_t le = std::min(text.find("\r\n", l), e);
      std::string rest = struck_once(text.substr(l, le - l));
      rest.erase(rest.find_last_not_of(' ') + 1);
      do {
        std::string line(text_cut(rest, cols));
        rest.erase(0, line.size());
        line.erase(line.find_last_not_of(' ') + 1);
        page.push_back(masked(line));
      } while (!rest.empty());
      l = le + 2;
    }
    // A page read back shows no blank lines at its end, nor, when it goes
    // on from a full page, at its start.
    auto add = [&pp](std::vector<std::string> pg, bool more) {
      while (!pg.empty() && pg.back().empty()) pg.pop_back();
      while (more && !pg.empty() && pg.front().empty()) pg.erase(pg.begin());
      pp.push_back(pg);
    };
    bool more = false;
    for (; cap > 0 && page.size() > cap; more = true) {
      add({page.begin(), page.begin() + static_cast<long>(cap)}, more);
      page.erase(page.begin(), page.begin() + static_cast<long>(cap));
    }
    add(page, more);
    b = e + 1;
  }
  return pp;
}

pages masked(pages pp) {
  for (auto& p : pp)
    for (auto& l : p) l = masked(l);
  return pp;
}

// The worksheets of Josiah Hawthorne's nine generations, in format 1, to a
// text file, to a disk file ending in .pdf and to the printer with
// KINKIT_PRN=ws.pdf: both PDF files have the text file's pages (about 60
// lines each), line for line, a line longer than 80 characters going on
// over the next lines as the printer wraps it.
TEST(Printing, WorksheetsAsPdfPagesHoldTheTextReport) {
  sample s;
  session_result r = run_kinkit(
      "9 3 ws.txt 1\n1 1 9\n9 3 family.pdf 1\n1 1 9\n9 2 1\n1 1 9\n0\n", s.d.path,
      {"KINKIT_PRN=ws.pdf", "KINKIT_PAPER=letter"});
  EXPECT_EQ(r.status, 0);
  pages want = printed(s.file("ws.txt"), 80, 64);  // the lines of letter paper
  ASSERT_GT(want.size(), 10u);
  for (const char* pdf : {"ws.pdf", "family.pdf"}) {
    SCOPED_TRACE(pdf);
    std::string path = s.d.path + "/" + pdf;
    EXPECT_EQ(pdf_pages(path), static_cast<int>(want.size()));
    EXPECT_EQ(masked(pdf_text(path, 10, 6)), want);
  }
}

// A word-find puzzle of one seed to a text file and to a .pdf file: the PDF
// has the text's four pages, each letter of the solution struck twice there
// once, in bold.
TEST(Printing, WordFindSolutionInBold) {
  sample s;
  for (const char* f : {"wf.txt", "wf.pdf"})
    EXPECT_EQ(run_kinkit("9 3 " + std::string(f) + " 1\n5 1 0 9\nn\n0\n", s.d.path, {"KINKIT_SEED=7"}).status, 0);
  std::string text = s.file("wf.txt");
  ASSERT_NE(text.find('\b'), std::string::npos);
  pages want = printed(text, 80);
  EXPECT_EQ(want.size(), 4u);
  EXPECT_EQ(masked(pdf_text(s.d.path + "/wf.pdf", 10, 6)), want);
  EXPECT_NE(pdf_fonts(s.d.path + "/wf.pdf").find("DejaVuSansMono-Bold"), std::string::npos);
}

// Without lp the report is kept as a PDF file in the current folder, one
// line names it, and the program goes on with the next task.
TEST(Printing, WithoutLpTheReportIsKept) {
  sample s;
  pafbuild::tmpdir nolp;
  std::string path = "PATH=" + nolp.path;
  session_result r = run_kinkit("9 2 1\n1 1 1\n9 3 after.txt 1\n1 1 1\n0\n", s.d.path,
                                {path, "KINKIT_PRN=", "KINKIT_PAPER=letter"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("lp was not found: the report is kept in kinkit-1.pdf"), std::string::npos)
      << r.out;
  pages kept = masked(pdf_text(s.d.path + "/kinkit-1.pdf", 10, 6));
  EXPECT_EQ(kept, printed(s.file("after.txt"), 80, 64));
}

// The PDF libraries are not the program's: it loads them with its PDF
// module, when a page is drawn. Without the module the printer says why it
// cannot open and the menu asks again; the run goes on.
TEST(Printing, PdfLibrariesComeWithTheModuleOnly) {
  std::string needed = command_output("readelf -d '" KINKIT_BIN "'");
  ASSERT_NE(needed.find("(NEEDED)"), std::string::npos);
  for (const char* lib : {"cairo", "pango", "fontconfig", "freetype", "harfbuzz", "pixman", "png"})
    EXPECT_EQ(needed.find(std::string("lib") + lib), std::string::npos) << lib;

  sample s;
  pafbuild::tmpdir bin;
  std::filesystem::copy_file(KINKIT_BIN, bin.path + "/kinkit");
  std::string out = command_output("cd '" + s.d.path + "' && printf '9 2 1\\n0\\n' | KINKIT_NOPAUSE=1 "
                                   "KINKIT_PRN=out.pdf '" + bin.path + "/kinkit' 2>&1; echo \"status $?\"");
  EXPECT_NE(out.find("Cannot open the printer file out.pdf: The PDF module " + bin.path), std::string::npos)
      << out;
  EXPECT_NE(out.find("kinkit-pdf.so is missing"), std::string::npos) << out;
  EXPECT_NE(out.find("status 0"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(s.d.path + "/out.pdf"));
}

}  // namespace
}  // namespace kinkit

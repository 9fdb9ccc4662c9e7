#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "pafbuild.h"
#include "pdfcheck.h"
#include "session.h"

namespace kinkit {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An lp of our own (a shell script with body) first on the search path,
// and no KINKIT_PRN: the printer stream opened for it.
struct spooler {
  pafbuild::tmpdir d;
  scoped_env prn{"KINKIT_PRN", nullptr};
  scoped_env path{"PATH", (d.path + ":/usr/bin:/bin").c_str()};
  std::FILE* f = nullptr;
  explicit spooler(const std::string& body) {
    std::string p = d.path + "/lp";
    std::ofstream(p) << "#!/bin/sh\n" << body;
    chmod(p.c_str(), 0755);
    std::string err;
    f = prn_open(err);
    EXPECT_NE(f, nullptr) << err;
  }
};

TEST(Printer, FileTakesEachJobAsItsBytes) {
  pafbuild::tmpdir d;
  std::string out = d.path + "/prn.out";
  scoped_env prn("KINKIT_PRN", out.c_str());
  std::string err;
  std::FILE* f = prn_open(err);
  ASSERT_NE(f, nullptr) << err;
  EXPECT_TRUE(is_prn(f));
  std::fputs("\x0f\x1b" "0\n\fhead\n\n\n", f);
  EXPECT_EQ(slurp(out), "");  // kept until the report ends
  EXPECT_EQ(prn_endjob(f), "");
  EXPECT_EQ(slurp(out), "\x0f\x1b" "0\r\n\fhead\r\n\r\n\r\n");
  std::fputs("two\n", f);
  EXPECT_EQ(prn_close(f), "");
  EXPECT_EQ(slurp(out), "\x0f\x1b" "0\r\n\fhead\r\n\r\n\r\ntwo\r\n");
  f = prn_open(err);  // opened again in the same run: appended
  ASSERT_NE(f, nullptr);
  std::fputs("three\n", f);
  prn_close(f);
  EXPECT_EQ(slurp(out), "\x0f\x1b" "0\r\n\fhead\r\n\r\n\r\ntwo\r\nthree\r\n");
}

// The stand-in lp keeps each job and its arguments and names the request
// as lp does.
const char* const keepjobs =
    "n=$(ls \"$(dirname \"$0\")\" | grep -c '^job')\n"
    "echo \"$@\" >> \"$(dirname \"$0\")/args\"\n"
    "cat > \"$(dirname \"$0\")/job$((n + 1))\"\n"
    "echo \"request id is laser-$((n + 1)) (1 file(s))\"\n";

TEST(Printer, SpoolerGetsOneJobPerReport) {
  {
    SCOPED_TRACE("PDF pages");
    spooler s(keepjobs);
    ASSERT_NE(s.f, nullptr);
    std::fputs("\x12\x1b" "A\x0c\x1b" "2\n\fhead\n\none\n", s.f);  // ESC A 12: not the heading
    EXPECT_EQ(prn_endjob(s.f), "");
    EXPECT_EQ(prn_taken(), "Report sent to the printer as job laser-1");
    EXPECT_EQ(prn_endjob(s.f), "");  // nothing written: no job
    std::fputs("\ftwo\n\fthree\n", s.f);
    EXPECT_EQ(prn_close(s.f), "");
    EXPECT_EQ(slurp(s.d.path + "/args"), "-t head\n-t two\n");
    EXPECT_EQ(pdf_pages(s.d.path + "/job1"), 1);
    EXPECT_EQ(pdf_pages(s.d.path + "/job2"), 2);
    EXPECT_EQ(pdf_text(s.d.path + "/job2", 10, 6), (std::vector<std::vector<std::string>>{{"two"}, {"three"}}));
  }
  SCOPED_TRACE("raw bytes");
  scoped_env raw("KINKIT_PRINTER", "raw");
  spooler s(keepjobs);
  ASSERT_NE(s.f, nullptr);
  std::fputs("one\n", s.f);
  EXPECT_EQ(prn_endjob(s.f), "");
  std::fputs("\f  \x81" "ber M\xc3\xbcller\a \n", s.f);  // the heading names the job
  EXPECT_EQ(prn_close(s.f), "");
  EXPECT_EQ(slurp(s.d.path + "/job1") + slurp(s.d.path + "/job2"),
            "one\r\n\f  \x81" "ber M\xc3\xbcller\a \r\n");
  EXPECT_EQ(slurp(s.d.path + "/args"), "-t kinkit -o raw\n-t über Müller -o raw\n");
}

// A job lp does not take, or that finds no lp, is kept in the current
// directory under a name not yet taken, and the message names it.
TEST(Printer, JobTheSpoolerDoesNotTakeIsKept) {
  pafbuild::tmpdir here;
  scoped_cwd cwd(here.path);
  std::ofstream("kinkit-1.pdf") << "older";
  {
    spooler s("cat >/dev/null\necho 'lp: Error - no default destination available.' >&2\nexit 1\n");
    ASSERT_NE(s.f, nullptr);
    std::fputs("one\n", s.f);
    EXPECT_EQ(prn_endjob(s.f),
              "The printer did not take the report (lp: Error - no default destination available): "
              "it is kept in kinkit-2.pdf");
    EXPECT_EQ(prn_close(s.f), "");
    EXPECT_EQ(slurp("kinkit-1.pdf"), "older");
    EXPECT_EQ(pdf_text("kinkit-2.pdf", 10, 6), (std::vector<std::vector<std::string>>{{"one"}}));
  }
  scoped_env prn("KINKIT_PRN", nullptr);
  for (const char* raw : {"", "raw"}) {
    scoped_env path("PATH", here.path.c_str());  // no lp on it
    scoped_env r("KINKIT_PRINTER", raw);
    std::string err;
    std::FILE* f = prn_open(err);
    ASSERT_NE(f, nullptr) << err;
    std::fputs("two\n", f);
    EXPECT_EQ(prn_close(f), std::string("lp was not found: the report is kept in ") +
                                (*raw ? "kinkit-1.prn" : "kinkit-3.pdf"));
  }
  EXPECT_EQ(pdf_text("kinkit-3.pdf", 10, 6), (std::vector<std::vector<std::string>>{{"two"}}));
  EXPECT_EQ(slurp("kinkit-1.prn"), "two\r\n");
}

// KINKIT_PRN and disk files ending in .pdf hold every report written to
// them, as PDF pages.
TEST(Printer, PdfFilesHoldEveryReport) {
  pafbuild::tmpdir d;
  std::string out = d.path + "/prn.PDF";
  scoped_env prn("KINKIT_PRN", out.c_str());
  std::string err;
  for (std::FILE* f : {prn_open(err), prn_pdffile(d.path + "/file.pdf", err)}) {
    ASSERT_NE(f, nullptr) << err;
    std::fputs("\fone\n", f);
    EXPECT_EQ(prn_endjob(f), "");
    std::fputs("\ftwo\n", f);
    EXPECT_EQ(prn_close(f), "");
  }
  std::FILE* f = prn_open(err);  // opened again in the same run: one more page
  std::fputs("\fthree\n", f);
  EXPECT_EQ(prn_close(f), "");
  EXPECT_EQ(pdf_text(out, 10, 6), (std::vector<std::vector<std::string>>{{"one"}, {"two"}, {"three"}}));
  EXPECT_EQ(pdf_text(d.path + "/file.pdf", 10, 6), (std::vector<std::vector<std::string>>{{"one"}, {"two"}}));
  EXPECT_EQ(prn_pdffile(d.path + "/no/file.pdf", err), nullptr);
  EXPECT_EQ(err, "No such file or directory");
}

// A finished PDF is a job of its own after the text before it; a raw
// printer or printer file cannot take it, and a PDF file only while it
// holds no report.
TEST(Printer, DocumentJobs) {
  const std::string doc = "%PDF-1.5 chart";
  std::string msg;
  {
    spooler s(keepjobs);
    ASSERT_NE(s.f, nullptr);
    std::fputs("\fhead\n", s.f);
    EXPECT_TRUE(prn_pdfdoc(s.f, doc, "Pedigree chart of X", msg));
    EXPECT_EQ(msg, "");
    EXPECT_EQ(prn_taken(), "Chart sent to the printer as job laser-2");
    prn_close(s.f);
    EXPECT_EQ(slurp(s.d.path + "/args"), "-t head\n-t Pedigree chart of X\n");
    EXPECT_EQ(pdf_pages(s.d.path + "/job1"), 1);
    EXPECT_EQ(slurp(s.d.path + "/job2"), doc);
  }
  {
    scoped_env raw("KINKIT_PRINTER", "raw");
    spooler s(keepjobs);
    EXPECT_FALSE(prn_pdfdoc(s.f, doc, "t", msg));
    prn_close(s.f);
  }
  pafbuild::tmpdir d;
  const std::string path = d.path + "/fam.pdf";
  std::string err;
  std::FILE* f = prn_pdffile(path, err);
  ASSERT_NE(f, nullptr) << err;
  std::fputs("\freport\n", f);
  EXPECT_FALSE(prn_pdfdoc(f, doc, "t", msg));   // the report stays the file's
  EXPECT_EQ(pdf_pages(path), 1);
  prn_close(f);
  f = prn_pdffile(path, err);
  ASSERT_NE(f, nullptr) << err;
  EXPECT_TRUE(prn_pdfdoc(f, doc, "t", msg));
  EXPECT_EQ(prn_taken(), "Chart written to " + path);
  EXPECT_EQ(slurp(path), doc);
  EXPECT_FALSE(prn_pdfdoc(f, doc, "t", msg));   // one chart to a file
  prn_close(f);
}

}  // namespace
}  // namespace kinkit

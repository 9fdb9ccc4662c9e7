#include "reports/paging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "pafbuild.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "session.h"

namespace kinkit {
namespace {

const std::string ctl = "\x0f\x1b" "0\n";
const std::string prompt = "Enter cr,c,s,h(help)\n";
const std::string help =
    "ENTER: 's' to stop procesing.\n"
    "       'c' for continuous printing without breaks like this.\n"
    "       'h'for this help screen\n"
    "       cr( <-Enter ) or anything else to print to the next break.\n";
const std::string ending = "Enter r to repeat with a different output option.";

// Every test runs with the clock set at this time.
constexpr int64_t when = 1000000000;
const std::string date = "Sun Sep 09 01:46:40 2001";

struct Paging : testing::Test {
  void SetUp() override { clock_set(when); }
  void TearDown() override { clock_set(-1); }
};

// The heading of a page: after a form feed on paper and in a file, after a
// line end on the screen (which shows no control).
std::string fheading(const std::string& title) { return "\f" + title + " " + date + "\n\n\n"; }
std::string heading(const std::string& title) { return "\n" + title + " " + date + "\n\n\n"; }

std::string entries(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "entry " + std::to_string(i) + "\n";
  return s;
}

// A report of n one-line entries, made again as long as tmdsp asks.
void report(int n) {
  do {
    int16_t k = izdsp(" Test of", nullptr);
    for (int i = 1; k != 0 && i <= n; ++i)
      if ((k = countdl(1)) != 0) std::fprintf(output.otfp, "entry %d\n", i);
  } while (tmdsp() == 0);
}

// Runs a report on the screen with `keys` typed; what the screen got.
std::string on_screen(int n, const std::string& keys) {
  start_dialogue(keys);
  reset_output();
  testing::internal::CaptureStdout();
  report(n);
  return testing::internal::GetCapturedStdout();
}

TEST_F(Paging, ScreenPageHoldsHeadingAndTwentyEntries) {
  std::string out = on_screen(25, "\n\n");
  EXPECT_EQ(out, ctl + heading(" Test of") + entries(1, 20) + prompt + heading(" Test of") +
                     entries(21, 25) + ending);
}

TEST_F(Paging, KeysAtTheReaderPrompt) {
  const std::string h = heading(" Test of");
  struct {
    const char* keys;
    std::string want;
  } cases[] = {
      {"h\n\n", ctl + h + entries(1, 20) + prompt + help + prompt + h + entries(21, 40) + prompt +
                    h + entries(41, 45) + ending},
      {"c\n", ctl + h + entries(1, 20) + prompt + h + entries(21, 40) + h + entries(41, 45) + ending},
      {"s\n", ctl + h + entries(1, 20) + prompt + ending},
      // Capitals are other keys: on to the next page.
      {"S\n", ctl + h + entries(1, 20) + prompt + h + entries(21, 40) + prompt + h +
                  entries(41, 45) + ending},
  };
  for (const auto& c : cases) EXPECT_EQ(on_screen(45, c.keys), c.want) << c.keys;
}

TEST_F(Paging, BreakTypeOfOneReportDoesNotCarryToTheNext) {
  on_screen(25, "s\n");
  EXPECT_EQ(output.bkty, 's');
  start_dialogue("\n\n");
  testing::internal::CaptureStdout();
  report(25);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, ctl + heading(" Test of") + entries(1, 20) + prompt + heading(" Test of") +
                     entries(21, 25) + ending);
}

std::string crlf(std::string s) {
  for (std::size_t i = 0; (i = s.find('\n', i)) != std::string::npos; i += 2) s.insert(i, 1, '\r');
  return s;
}

TEST_F(Paging, RepeatOnANewlyChosenDestination) {
  pafbuild::tmpdir d;
  scoped_cwd cwd(d.path);
  const std::string h = heading(" Test of");
  std::string out = on_screen(25, "\nr3 again.lst 1\n");
  EXPECT_EQ(out, ctl + h + entries(1, 20) + prompt + h + entries(21, 25) + ending);
  std::ifstream f("again.lst", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, crlf("\x12\x1b" "A\x0c\x1b" "2\n" + fheading(" Test of") + entries(1, 25)));
  // The repeat is over; the format's page length stays.
  EXPECT_EQ(output.bkty, 'w');
  EXPECT_EQ(output.flty, 3);
  EXPECT_EQ(output.lnmx, 60);

  // "R" as "r"; the repeat on the screen runs on without waiting.
  out = on_screen(25, "\nR1\n");
  EXPECT_EQ(out, ctl + h + entries(1, 20) + prompt + h + entries(21, 25) + ending + ctl + h +
                     entries(1, 20) + h + entries(21, 25) + ending);
  EXPECT_EQ(output.bkty, 'r');
  // The next report waits again.
  testing::internal::CaptureStdout();
  report(25);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(prompt), std::string::npos);
  reset_output();
}

TEST_F(Paging, LongHeadingKeepsTitleAndDateAndCutsTheName) {
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  // "MÜLLER,Johannesbaptist Maximilianus Frédéricéé": 46 characters.
  int16_t rin = db.addindv("M\xc3\xbcller", "Johannesbaptist", 'M', "Maximilianus",
                           "Fr\xc3\xa9" "d\xc3\xa9" "ric\xc3\xa9\xc3\xa9");
  db.write(d.path);
  pafbuild::openpaf(d.path);
  reltyp r;
  r.rin = rin;
  struct {
    const char* title;
    std::string want;
  } cases[] = {
      {" DESCENDANTS DATA SHEET for",
       " DESCENDANTS DATA SHEET for M\xc3\x9cLLER,Johannesbaptist Ma " + date + "\n"},
      // The cut falls behind a two-byte letter.
      {" Relatives of", " Relatives of M\xc3\x9cLLER,Johannesbaptist Maximilianus Fr\xc3\xa9 " + date + "\n"},
  };
  for (const auto& c : cases) {
    start_dialogue("");
    testing::internal::CaptureStdout();
    izdsp(c.title, &r);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(text_cols(output.ttln), 79u) << c.title;
    EXPECT_EQ(output.ttln, c.want);
  }
  // A name that fits is whole.
  testing::internal::CaptureStdout();
  izdsp("T", &r);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(output.ttln, "T M\xc3\x9cLLER,Johannesbaptist Maximilianus Fr\xc3\xa9" "d\xc3\xa9" "ric\xc3\xa9\xc3\xa9 " +
                             date + "\n");
  reset_output();
}

TEST_F(Paging, BlockThatDoesNotFitBeginsANewPage) {
  start_dialogue("\n");
  reset_output();
  output.ttln = "T\n";
  output.lncnt = 21;  // 3 lines left
  testing::internal::CaptureStdout();
  int16_t k = countdl(7);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(k, -1);
  EXPECT_EQ(output.lncnt, 10);
  EXPECT_EQ(out, prompt + "\nT\n\n\n");

  // Off the screen no prompt: the page breaks silently.
  output.flty = 3;
  output.lnmx = 60;
  output.lncnt = 56;
  testing::internal::CaptureStdout();
  EXPECT_EQ(countdl(1), 1);
  EXPECT_EQ(countdl(4), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\fT\n\n\n");
  EXPECT_EQ(output.lncnt, 7);

  // A count of 0 or less always begins a page; a stop writes nothing.
  testing::internal::CaptureStdout();
  EXPECT_EQ(countdl(0), -1);
  EXPECT_EQ(output.lncnt, 3);
  EXPECT_EQ(countdl(-2), -1);
  EXPECT_EQ(output.lncnt, 5);
  output.bkty = 's';
  EXPECT_EQ(countdl(0), 0);
  EXPECT_EQ(countdl(1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\fT\n\n\n\fT\n\n\n");
  EXPECT_EQ(output.lncnt, 5);
  reset_output();
}

// cntfits counts a line exactly where countdl(1) would count it without a
// break, and writes nothing; where it declines, countdl(1) would break or stop.
TEST_F(Paging, LineThatFitsIsCountedWithoutWriting) {
  struct Case {
    int16_t lncnt, lnmx;
    char bkty;
    bool fits;
  };
  const Case cases[] = {{3, 24, 'w', true}, {22, 24, 'w', true}, {23, 24, 'w', false},
                        {24, 24, 'c', false}, {3, 24, 's', false}};
  for (const Case& c : cases) {
    reset_output();
    output.lncnt = c.lncnt;
    output.lnmx = c.lnmx;
    output.bkty = c.bkty;
    testing::internal::CaptureStdout();
    const bool f = cntfits();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(f, c.fits) << c.lncnt << c.bkty;
    EXPECT_EQ(output.lncnt, c.fits ? c.lncnt + 1 : c.lncnt) << c.lncnt << c.bkty;
    if (c.fits) continue;
    output.lncnt = c.lncnt;
    testing::internal::CaptureStdout();
    EXPECT_NE(countdl(1), 1) << c.lncnt << c.bkty;
    testing::internal::GetCapturedStdout();
  }
  reset_output();
}

// The clock set gives the text exactly; the real one, its form.
TEST_F(Paging, DateAndTimeOfTheHeading) {
  EXPECT_EQ(std::string(dspnow()), date + "\n");
  clock_set(-1);
  std::string now = dspnow();
  EXPECT_TRUE(std::regex_match(
      now, std::regex("(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                      "[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\n")))
      << now;
}

}  // namespace
}  // namespace kinkit

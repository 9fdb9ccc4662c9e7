/*
 * Writes small note chains to a database in a temporary directory, prints them with dspnts and
 * compares the captured report text exactly. Single-chain cases go through notes(), which builds,
 * writes and opens the database before it starts the capture. The last test builds its own,
 * because it must change the links between records before they are written. Messages about bad
 * chains go to stdout and are captured apart from the report.
 */
#include "reports/notes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "pafbuild.h"
#include "report_capture.h"
#include "session.h"

namespace kinkit {
namespace {

using namespace std::string_literals;

using pafbuild::ntpiece;

// The notes of one chain of records, written with prefix pfx and label tl.
std::string notes(const std::vector<std::string>& recs, const char* pfx = "    ",
                  const char* tl = "") {
  // The directory object lives until notes() returns, so the files exist while dspnts reads them.
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  uint16_t fs = db.note(recs);
  db.write(d.path);
  pafbuild::openpaf(d.path);
  start_dialogue("");
  report_capture out;
  EXPECT_EQ(dspnts(pfx, tl, fs), 1);
  return out.text();
}

// A run of one letter holds no break character, so only a hard cut can divide it.
std::string x(int n, char c = 'x') { return std::string(static_cast<size_t>(n), c); }

// The four-character prefix leaves 76 of the 80 characters. "with his " ends at character 71 and
// "parents," would reach 79, so the line breaks after that blank and the other 30 characters go on
// the continuation.
TEST(Dspnts, TheWorkedExample) {
  const std::string born =
      "Born in a log cabin by the river; moved to the valley in 1880 with his parents, "
      "brothers and sisters.";
  ASSERT_EQ(born.size(), 101u);
  EXPECT_EQ(notes({ntpiece(born) + ntpiece("Farmer.")}),
            "    Born in a log cabin by the river; moved to the valley in 1880 with his \n"
            "       parents, brothers and sisters.\n"
            "    Farmer.\n");
}

// The first case fills the room exactly: 70 letters and " abcde" make 76. A break character may
// stand one further, so 76 letters and a blank give a line of 77. In the 0 byte case the joined
// text has 71 + 11 = 82 characters, so it breaks after the blank.
TEST(Dspnts, Wrapping) {
  struct {
    const char* what;
    std::vector<std::string> recs;
    std::string want;
  } cases[] = {
      {"fits: whole, no break at a blank", {ntpiece(x(70) + " abcde")}, "    " + x(70) + " abcde\n"},
      {"word longer than the room: hard cut", {ntpiece(x(100))},
       "    " + x(76) + "\n       " + x(24) + "\n"},
      {"hard cut of a continuation is not reduced by the indent", {x(100)},
       "       " + x(76) + "\n       " + x(24) + "\n"},
      {"break character at the room's last position: one more", {ntpiece(x(76) + " " + x(10))},
       "    " + x(76) + " \n       " + x(10) + "\n"},
      {"comma, semicolon, colon and full stop break too", {ntpiece(x(60) + ";" + x(20))},
       "    " + x(60) + ";\n       " + x(20) + "\n"},
      {"a piece after a 0 byte joins waiting text, no blank",
       {ntpiece(x(70) + " abcdefgh") + "ijk\0"s + ntpiece("New line.")},
       "    " + x(70) + " \n       abcdefghijk\n    New line.\n"},
      {"text runs from one record into the next", {ntpiece("Farmed the upper valley in the thir"), "ties.\0"s},
       "    Farmed the upper valley in the thirties.\n"},
      {"joined across records and wrapped as one text",
       {ntpiece(x(50) + " and then some mo"), "re words " + x(30) + "\0"s + ntpiece("End.")},
       "    " + x(50) + " and then some more words \n       " + x(30) + "\n    End.\n"},
      {"no marker: a new piece starts a continuation line", {"first\0second\0"s},
       "       first\n       second\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(notes(c.recs), c.want) << c.what;
}

// A UTF-8 letter is one character of the width, and no cut splits it.
TEST(Dspnts, Utf8LettersCountOnce) {
  auto e = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\xc3\xa9";
    return s;
  };
  // Measured in bytes this text would pass the 76 of the room and wrap; staying on one line shows
  // that letters are counted.
  const std::string fits = x(40, 'a') + " " + e(30) + " end";   // 75 characters, 105 bytes
  EXPECT_EQ(notes({ntpiece(fits)}), "    " + fits + "\n");
  // The cut falls after letter 76, which is byte 152; a cut at byte 76 would leave only 38 letters
  // on the line.
  EXPECT_EQ(notes({ntpiece(e(100))}), "    " + e(76) + "\n       " + e(24) + "\n");
  // Here the label takes the four columns instead of the prefix, and it is repeated on the
  // continuation before the indent of 3.
  EXPECT_EQ(notes({ntpiece(x(70, 'a') + " " + e(10))}, "", "   |"),
            "   |" + x(70, 'a') + " \n   |   " + e(10) + "\n");
}

// A chain that loops, or runs past the end of the file, ends; a stop at the
// reader prompt writes nothing more.
TEST(Dspnts, ChainsEndAndTheReaderStops) {
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  uint16_t lp = db.note({ntpiece("One."), ntpiece("Two.")});
  // Byte 0 of a record is the low byte of the link to the next one, so this way of relinking
  // reaches only record numbers below 256.
  db.notes[lp + 1][0] = static_cast<uint8_t>(lp);   // the second leads back to the first
  uint16_t pst = db.note({ntpiece("Three.")});
  db.notes[pst][0] = 200;                            // past the end of the file
  std::vector<std::string> many;                     // longer than the records met kept in place
  std::string manyout;
  for (int i = 0; i < 20; ++i) {
    many.push_back(ntpiece(std::to_string(i) + "."));
    manyout += std::to_string(i) + ".\n";
  }
  uint16_t lng = db.note(many);
  // Twenty records exceed the 16 that notes_state::few holds. The link leads back to one of the
  // first 16, so the loop is found only if those are still known after the change to `many`.
  db.notes[lng + 19][0] = static_cast<uint8_t>(lng + 2);   // the last leads back to the third
  db.write(d.path);
  pafbuild::openpaf(d.path);
  start_dialogue("");
  report_capture out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(dspnts("", "", lp), 1);
  EXPECT_EQ(dspnts("", "", pst), 1);
  // Record number 0 means no notes: the call finishes with 1 and adds neither text nor message.
  EXPECT_EQ(dspnts("", "", 0), 1);
  EXPECT_EQ(dspnts("", "", lng), 1);
  EXPECT_EQ(out.text(), "One.\nTwo.\nThree.\n" + manyout);
  // With the stop set, countdl refuses each line. The expected messages still end with a second
  // loop(lp), so the stopped call reports the loop although the report gains nothing.
  output.bkty = 's';
  EXPECT_EQ(dspnts("", "", lp), 0);
  auto loop = [](int rn) {
    return "Chain of notes loops back to record " + std::to_string(rn) + " of file " +
           paf.ntrdf->name + "; not followed further\n";
  };
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            loop(lp) + "Can not read record 200 of file " + paf.ntrdf->name + "\n" + loop(lng + 2) +
                loop(lp));
  EXPECT_EQ(out.text(), "One.\nTwo.\nThree.\n" + manyout);
}

}  // namespace
}  // namespace kinkit

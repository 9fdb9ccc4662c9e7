#include "import/reader.h"

#include <gtest/gtest.h>

#include "database/names_dates.h"
#include "import/importer_testing.h"

namespace kinkit {
namespace {

TEST(GedcomReader, FaultyLinesAreReportedAndTheRestImported) {
  struct {
    const char* what;
    const char* raw;
    const char* kind;
    int lnno;
    size_t persons;
  } cases[] = {
      {"stray text",
       "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Bell/\nwrapped note text\n0 @I2@ INDI\n0 TRLR\n",
       "malformed line", 4, 2},
      {"no tag", "0 HEAD\n0 @I1@ INDI\n1\n0 @I2@ INDI\n0 TRLR\n", "malformed line", 3, 2},
      {"open identifier", "0 HEAD\n0 @I1 INDI\n0 @I2@ INDI\n0 TRLR\n", "malformed line", 2, 1},
      {"level of three digits", "0 HEAD\n0 @I1@ INDI\n100 NAME X\n0 TRLR\n", "malformed line", 3,
       1},
      {"level jump", "0 HEAD\n0 @I1@ INDI\n1 BIRT\n3 DATE 1900\n4 X\n0 @I2@ INDI\n0 TRLR\n",
       "level jump", 4, 2},
      {"first line not at level 0", "1 CHAR UTF-8\n0 HEAD\n0 @I1@ INDI\n0 TRLR\n", "level jump", 1,
       1},
      {"no header", "0 @I1@ INDI\n1 NAME Ann /Bell/\n0 TRLR\n", "missing header", 1, 1},
      {"no trailer", "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n", "missing trailer", 3, 2},
      {"text after the trailer", "0 HEAD\n0 @I1@ INDI\n0 TRLR\n0 @I2@ INDI\n", "after the trailer",
       4, 1},
      {"CR line ends", "0 HEAD\r0 @I1@ INDI\r1 NAME Ann /Bell/\rbroken\r0 TRLR\r", "malformed line",
       4, 1},
      {"LF CR line ends", "0 HEAD\n\r0 @I1@ INDI\n\r1 NAME A /B/\n\rbroken\n\r0 TRLR\n\r",
       "malformed line", 4, 1},
  };
  for (const auto& c : cases) {
    import_fixture::imported im(c.raw);
    ASSERT_EQ(im.err, "") << c.what;
    EXPECT_TRUE(im.warned(c.kind, c.lnno)) << c.what << "\n" << im.warnings();
    EXPECT_EQ(im.db.indv.size() - 1, c.persons) << c.what;
  }
}

TEST(GedcomReader, LinesBelowAJumpAreSkippedAndTheRecordGoesOn) {
  import_fixture::imported im(import_fixture::ged(
      "0 @I1@ INDI\n1 NAME Ann /Bell/\n1 BIRT\n3 DATE 1900\n4 NOTE x\n"
      "2 DATE 3 MAY 1901\n1 SEX F\n"));
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(im.log.w.size(), 1u) << im.warnings();
  read_indv(1);
  EXPECT_EQ(paf.inrc.sex, 'F');
  EXPECT_STREQ(convdate(paf.inrc.birth.evdate).tx, "3 MAY 1901");
}

TEST(GedcomReader, SplitsLevelIdentifierTagAndValue) {
  gedfile f;
  gedlog log;
  gedread("0 HEAD\n0 @N1@ NOTE  two blanks kept \n\n  1 conc tail\n1 CONT\n0 TRLR\n", f, log);
  ASSERT_EQ(f.lns.size(), 5u);
  EXPECT_EQ(f.ln(1).xref, "N1");
  EXPECT_EQ(f.ln(1).tag, "NOTE");
  EXPECT_EQ(f.ln(1).val, " two blanks kept ");
  EXPECT_EQ(f.ln(1).end, 4);
  EXPECT_EQ(f.ln(2).lnno, 4);
  EXPECT_EQ(f.ln(2).tag, "CONC");
  EXPECT_EQ(f.ln(3).val, "");
  EXPECT_EQ(log.w.size(), 0u);
  EXPECT_EQ(gedptr(" @F12@ "), "F12");
  EXPECT_EQ(gedptr("@#DJULIAN@"), "");
  EXPECT_EQ(gedptr("@a b@"), "");
}

// Rows keep no line numbers: they are found again past blank and faulty
// lines and every kind of line end.
TEST(GedcomReader, RowsKnowTheirLinesPastSkippedOnes) {
  gedfile f;
  gedlog log;
  gedread("0 HEAD\r\n\r\n1 CHAR UTF-8\n\r0 @I1@ INDI\rbad line\n1 NAME A\n\n\n2 GIVN A\n0 TRLR",
          f, log);
  const struct {
    const char* tag;
    const char* val;
    int lnno;
  } rows[] = {{"HEAD", "", 1}, {"CHAR", "UTF-8", 3}, {"INDI", "", 4},
              {"NAME", "A", 6}, {"GIVN", "A", 9}, {"TRLR", "", 10}};
  ASSERT_EQ(f.lns.size(), std::size(rows));
  for (size_t i = 0; i < f.lns.size(); ++i) {
    EXPECT_EQ(f.ln(i).tag, rows[i].tag) << i;
    EXPECT_EQ(f.ln(i).val, rows[i].val) << i;
    EXPECT_EQ(f.ln(i).lnno, rows[i].lnno) << i;
  }
  ASSERT_EQ(log.w.size(), 1u);
  EXPECT_EQ(log.w[0].lnno, 5);
}

}  // namespace
}  // namespace kinkit

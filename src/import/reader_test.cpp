/*
 * Tests reading GEDCOM at two depths. Some cases run a whole import and check the resulting
 * persons and warnings; others call gedread or gedopen directly and then fetch records with
 * gedfile::rec. In the direct cases the first pass fills the record list and the log, and the
 * lines appear only when rec reads a record again, so both passes must agree on where lines begin
 * and how they are numbered. readout turns both results into one text, which lets a reading from
 * memory be compared with one from a file.
 */
#include "import/reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "database/names_dates.h"
#include "import/importer_testing.h"
#include "import/mapping.h"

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
    // Every fault in the table is only a warning: the import itself must still succeed.
    ASSERT_EQ(im.err, "") << c.what;
    EXPECT_TRUE(im.warned(c.kind, c.lnno)) << c.what << "\n" << im.warnings();
    // Record 0 of db.indv is not a person, so the count is one less than the size.
    EXPECT_EQ(im.db.indv.size() - 1, c.persons) << c.what;
  }
}

// DATE 1900 jumps from level 1 to 3 and is dropped together with the level 4 NOTE below it, giving
// one warning for the two lines. BIRT stays open, so the later level 2 DATE still becomes the
// birth date.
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
  ASSERT_EQ(f.lns.size(), 3u);
  gedrec r;
  ASSERT_EQ(f.rec(1, r), 0);
  ASSERT_EQ(r.lns.size(), 3u);
  EXPECT_EQ(r.lns[0].xref, "N1");
  EXPECT_EQ(r.lns[0].tag, "NOTE");
  // Only one blank separates tag and value; the second one and the trailing one belong to the
  // value.
  EXPECT_EQ(r.lns[0].val, " two blanks kept ");
  // The NOTE has two lines below it, at indexes 1 and 2, so its end is 3.
  EXPECT_EQ(r.lns[0].end, 3);
  EXPECT_EQ(r.lns[1].lnno, 4);
  EXPECT_EQ(r.lns[1].tag, "CONC");
  EXPECT_EQ(r.lns[2].val, "");
  EXPECT_EQ(log.w.size(), 0u);
  EXPECT_EQ(gedptr(" @F12@ "), "F12");
  // An "@#" escape is not a pointer, and neither is a name with a blank inside.
  EXPECT_EQ(gedptr("@#DJULIAN@"), "");
  EXPECT_EQ(gedptr("@a b@"), "");
}

// Records keep no lines: their lines are found again when a record is read,
// past blank and faulty lines and every kind of line end.
TEST(GedcomReader, RecordsKnowTheirLinesPastSkippedOnes) {
  gedfile f;
  gedlog log;
  // CR LF and LF CR each count as one line end, a lone CR or LF also as one. The bad line is
  // therefore 5, the blanks after NAME are 7 and 8, and GIVN is 9. The last line needs no line
  // end.
  gedread("0 HEAD\r\n\r\n1 CHAR UTF-8\n\r0 @I1@ INDI\rbad line\n1 NAME A\n\n\n2 GIVN A\n0 TRLR",
          f, log);
  const struct {
    const char* tag;
    const char* val;
    int lnno;
  } rows[] = {{"HEAD", "", 1}, {"CHAR", "UTF-8", 3}, {"INDI", "", 4},
              {"NAME", "A", 6}, {"GIVN", "A", 9}, {"TRLR", "", 10}};
  std::vector<std::string> lines;  // "tag val lnno"
  gedrec r;
  for (size_t k = 0; k < f.lns.size(); ++k) {
    ASSERT_EQ(f.rec(k, r), 0);
    // The tag and value are views into r's buffer, which the next rec call reuses, so they are
    // copied into strings here.
    for (const gedln& l : r.lns)
      lines.push_back(std::string(l.tag) + " " + std::string(l.val) + " " + std::to_string(l.lnno));
  }
  ASSERT_EQ(f.lns.size(), 3u);
  ASSERT_EQ(lines.size(), std::size(rows));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], rows[i].tag + std::string(" ") + rows[i].val + " " + std::to_string(rows[i].lnno));
  // Reading the records again adds no second warning for the bad line.
  ASSERT_EQ(log.w.size(), 1u);
  EXPECT_EQ(log.w[0].lnno, 5);
}

// What a reading found: the records, their lines and the warnings, as text.
std::string readout(const gedfile& f, const gedlog& log) {
  std::string s;
  gedrec r;
  for (size_t k = 0; k < f.lns.size(); ++k) {
    if (f.rec(k, r) != 0) return "read failed";
    s += "record " + std::to_string(f.lns[k].lnno) + "\n";
    // The level and end index are included so that a difference in nesting shows up, not just one
    // in the text.
    for (const gedln& l : r.lns)
      s += std::to_string(l.lnno) + " " + std::to_string(l.lvl) + " " + std::to_string(l.end) + " @" +
           std::string(l.xref) + "@ " + std::string(l.tag) + " [" + std::string(l.val) + "]\n";
  }
  for (const gedwrn& w : log.w) s += std::to_string(w.lnno) + ": " + w.kind + ": " + w.text + "\n";
  return s;
}

// The file is read a chunk at a time, and each record again from where it
// stands: every line end that falls across a chunk, a line longer than a
// chunk and a header longer than one read as they do from memory.
TEST(GedcomReader, AFileReadsAsTheSameBytesInMemory) {
  auto lines = [](const std::string& eol) {
    std::string s;
    for (int i = 0; s.size() < 300000; ++i) {
      // The name length runs from 0 to 96, so line ends fall at shifting offsets and some meet a
      // chunk boundary.
      s += "0 @I" + std::to_string(i) + "@ INDI" + eol + "1 NAME " + std::string(size_t(i % 97), 'a') +
           " /B/" + eol;
      // Every fiftieth record adds a malformed line, a level jump and a byte that is not valid
      // UTF-8, so warnings are compared across chunks too.
      if (i % 50 == 0) s += "broken line" + eol + "3 JUMP" + eol + "1 NOTE caf\xE9" + eol;
    }
    return s;
  };
  const struct {
    const char* what;
    std::string raw;
  } cases[] = {
      {"CR LF", "0 HEAD\r\n1 CHAR UTF-8\r\n" + lines("\r\n") + "0 TRLR\r\n"},
      {"LF CR", "0 HEAD\n\r" + lines("\n\r") + "0 TRLR\n\r"},
      {"CR", "0 HEAD\r" + lines("\r") + "0 TRLR"},
      {"a line longer than a chunk", "0 HEAD\n0 @N1@ NOTE " + std::string(200000, 'x') +
                                         "\n1 CONT y\n0 TRLR\n"},
      {"a header longer than a chunk", "0 HEAD\n1 NOTE " + std::string(100000, 'x') +
                                           "\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME \xE2" "e /B/\n0 TRLR\n"},
      {"text after the trailer", "0 HEAD\n" + lines("\n") + "0 TRLR\n0 @X@ INDI\n\xFF\n"},
  };
  for (const auto& c : cases) {
    pafbuild::tmpdir tmp;
    std::string path = tmp.path + "/t.ged";
    // The temporary stream is closed at the end of this statement, so all bytes are in the file
    // before gedopen reads it. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << c.raw;
    gedfile mem, file;
    gedlog mlog, flog;
    gedread(c.raw, mem, mlog);
    ASSERT_EQ(gedopen(path, file, flog), "") << c.what;
    EXPECT_EQ(readout(file, flog), readout(mem, mlog)) << c.what;
    // Keeps two equally empty readings from passing as equal.
    EXPECT_GT(mem.lns.size(), 2u) << c.what;
  }
}

// A set may write a line end with another byte than CR or LF: the lines
// break where the decoded text does.
TEST(GedcomReader, LinesEndWhereTheCharacterSetSays) {
  // The literal is split after \x8A because the following 1 would otherwise be taken as another
  // hex digit. If that byte did not end the line, NAME would be part of the INDI line and the
  // person would have no name.
  import_fixture::imported im("0 HEAD\n1 CHAR ISIRI-3342\n0 @I1@ INDI\x8A" "1 NAME Ann /Bell/\n0 TRLR\n");
  ASSERT_EQ(im.err, "");
  EXPECT_EQ(im.log.w.size(), 0u) << im.warnings();
  EXPECT_STREQ(getprnm(1), "BELL,Ann  ");
}

// The records are read again from the file: a file that changes meanwhile
// stops the import.
TEST(GedcomReader, AFileChangedWhileReadStopsTheImport) {
  pafbuild::tmpdir tmp;
  std::string path = tmp.path + "/t.ged";
  std::ofstream(path, std::ios::binary) << import_fixture::ged("0 @I1@ INDI\n1 NAME A /B/\n");
  gedfile f;
  gedlog log;
  ASSERT_EQ(gedopen(path, f, log), "");
  // Appending changes the file's size, so the change does not depend on the clock having moved
  // since the first write.
  std::ofstream(path, std::ios::binary | std::ios::app) << "0 @I2@ INDI\n";
  impdb db;
  EXPECT_EQ(gedmap(f, db, log), "cannot read " + path + ": it changed while it was read");
}

}  // namespace
}  // namespace kinkit

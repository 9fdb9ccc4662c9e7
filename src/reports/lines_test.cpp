/*
 * Compares the exact text of the line writers, collected by report_capture, with expected strings.
 * Tests about a person first write a one-person database, open it and read the record, which fills
 * the paf.inrc that the events are taken from. The notes area test needs no database.
 */
#include "reports/lines.h"

#include <gtest/gtest.h>

#include <string>

#include "database/records.h"
#include "pafbuild.h"
#include "report_capture.h"
#include "session.h"

namespace kinkit {
namespace {

// One person, Müller,Jörg (a UTF-8 surname), born 12 MAR 1900 with no place.
struct onepsn {
  pafbuild::tmpdir d;
  reltyp r;
  onepsn() {
    pafbuild::pafdb db;
    r.rin = db.addindv("M\xc3\xbcller", "J\xc3\xb6rg", 'M');
    db.person(r.rin).birth.evdate = pafbuild::mkdate(1900, 3, 12);
    // The death has a place but no date, the reverse of the birth, so each half of an event line
    // is tested missing once.
    db.person(r.rin).death.plx1 = db.name("Town");
    db.write(d.path);
    pafbuild::openpaf(d.path);
    start_dialogue("");
    read_indv(r.rin);
  }
};

TEST(Lines, PersonEventAndTextLines) {
  onepsn p;
  report_capture out;
  const eventstr birth = paf.inrc.birth, death = paf.inrc.death;
  dsprid("  ", "1.", &p.r, "\n");
  dsprid("  ", "1.", nullptr, "|\n");
  dspev("", "b: ", &birth, "|");
  dspev("", " d: ", &death, "|");
  dspev("", " d: ", nullptr, "\n");
  EXPECT_EQ(showev("  ", "birth: ", &birth, "\n"), 1);
  EXPECT_EQ(showev("  ", "death: ", &death, "\n"), 1);
  EXPECT_EQ(showev("  ", "x: ", nullptr, "\n"), -1);
  dsptx(">", "tl", "ed");
  const std::string before = out.text();
  EXPECT_EQ(before,
            "  1.M\xc3\x9cLLER,J\xc3\xb6rg  (1)\n"
            "  1.                  |\n"
            "b: 12 MAR 1900pl:             | d: dt          ,Town,  | d: dt          pl:             \n"
            "  birth: 12 MAR 1900,\n"
            "  death: ,,Town,  \n"
            ">tled\n");
  // With this value countdl refuses the line, so showev must return 0 and leave the captured text
  // as it was.
  output.bkty = 's';
  EXPECT_EQ(showev("  ", "birth: ", &birth, "\n"), 0);
  EXPECT_EQ(out.text(), before);
}

TEST(Lines, NotesArea) {
  report_capture out;
  // Covers each branch: nothing for 0, a single ruled line for 1, no open rows for 2 and two for
  // 4.
  for (int n : {0, 1, 2, 4}) dspnpd("  ", n);
  const std::string bar = "  |___________________________________________________\n";
  EXPECT_EQ(out.text(),
            "     |notes____________________________________________\n"
            "     |notes\n" "   " + bar +
            "     |notes\n     |\n     |\n" "   " + bar);
}

// The name is padded to 25 characters, not bytes.
TEST(Lines, DumpLinePadsByCharacters) {
  onepsn p;
  report_capture out;
  p.r.sqn = 7;
  // The name has 11 characters in 13 bytes, so padding by bytes would leave the column two blanks
  // short.
  dmprid("", "", &p.r);
  dmprid("", "", nullptr);
  EXPECT_EQ(out.text(), "     7 M\xc3\x9cLLER,J\xc3\xb6rg              (1) +0 -0   sp:0 tie:0 fm:0  ys:0\n NULL ");
}

}  // namespace
}  // namespace kinkit

/*
 * Checks the exporter by building small databases in memory, writing them to a temporary directory
 * and comparing the GEDCOM text that comes back. gedexport takes no database handle and reads
 * whatever is open, so a fixture must exist before the call and live until it returns. The date
 * and text tests need no database and call expdate and exputf8 directly. Broken databases are
 * checked twice, by the exact fault list and by the records still written. The last test closes
 * the circle by importing exports in both versions and comparing the resulting database files.
 */
#include "export/export.h"

#include <gtest/gtest.h>

#include <string>

#include "database/database.h"
#include "database/qualifiers.h"
#include "import/importer_testing.h"
#include "pafbuild.h"

namespace kinkit {
namespace {

using pafbuild::mkdate;
using pafbuild::ntpiece;

// The lines after the header, down to the trailer.
std::string body(const std::string& ged) {
  // Starting one character into the submitter record keeps the search from matching that record's
  // own start, so it finds the next one. When there is no submitter, as in 7.0, the following line
  // takes the first record with an identifier instead. The trailer stays in the result.
  size_t b = ged.find("\n0 @", ged.find("0 @U1@ SUBM") + 1);
  if (ged.find("0 @U1@ SUBM") == std::string::npos) b = ged.find("\n0 @");
  return b == std::string::npos ? std::string() : ged.substr(b + 1);
}

// Takes the date by value, so a case can add a qualifier to a fresh mkdate result without touching
// another date.
date4 qual(date4 d, uint8_t q) {
  d.byte4date = q;
  return d;
}

// The destructor body runs before tmp is destroyed, so the database is closed while its directory
// object still exists. Declare the fixture after the database is fully filled in, since the
// constructor writes it out at once.
struct fixture {
  pafbuild::tmpdir tmp;
  explicit fixture(const pafbuild::pafdb& db) {
    db.write(tmp.path);
    pafbuild::openpaf(tmp.path);
  }
  ~fixture() { clspaf(); }
};

TEST(Export, EveryFieldOfPersonsAndAFamily) {
  pafbuild::pafdb db;
  for (const char* t : {"Hawthorne", "Josiah", "Amos", "Alder Falls", "Wexmoor", "Vellamy",
                        "Westmarch", "Dr.", "M\x81ller", "An\x07n", "King of Wessex", "a@b"})
    db.name(t);
  auto nm = [&](const char* t) { return db.name(t); };
  indvstr& j = db.person(1);
  j.sname = nm("Hawthorne");
  j.gname1 = nm("Josiah");
  j.gname2 = nm("Amos");
  j.title = nm("Dr.");
  j.sex = 'M';
  // Four place parts join with commas. The events below leave parts at 0: an empty part before a
  // used one keeps its comma, giving ", Wexmoor" and ", , Vellamy", while empty parts at the end
  // vanish.
  j.birth = {mkdate(1900, 1, 5), nm("Alder Falls"), nm("Wexmoor"), nm("Vellamy"), nm("Westmarch")};
  j.chrstn.evdate = qual(mkdate(1900, 0, 0), dq_about);
  j.death = {qual(mkdate(1950, 0, 0), dq_before), 0, nm("Wexmoor"), 0, 0};
  j.burial = {date4{}, 0, 0, nm("Vellamy"), 0};
  // The line must be too long for one 5.5.1 line. 48 times 5 bytes less the last space is 239,
  // which splits into 198 and 41. Since 198 is 39 whole words plus 3 letters, the cut falls inside
  // a word: the first line ends in "wor" and the CONC line starts with "d", so no space sits at
  // the join.
  std::string l1;
  for (int k = 0; k < 48; ++k) l1 += "word ";
  l1.pop_back();  // 239 bytes
  std::string bytes = ntpiece(l1) + ntpiece("") + "\1Second line.";
  // The stored note is cut at byte 254 into two chained records, so the export must join the
  // records before it looks for line ends. The empty piece in the middle must come out as a bare
  // CONT line.
  db.note({bytes.substr(0, 254), bytes.substr(254)});
  j.notes = 1;
  j.ownmarr = 1;
  indvstr& m = db.person(2);
  m.sname = nm("M\x81ller");
  // Byte 7 is a control character and must disappear, leaving "Ann", while byte 0x81 in the
  // surname becomes a two-byte UTF-8 letter.
  m.gname1 = nm("An\x07n");
  // This title is expected as a TITL line, unlike "Dr." on person 1, which becomes a name prefix.
  m.title = nm("King of Wessex");
  m.sex = 'F';
  m.ownmarr = 1;
  m.notes = 3;
  // Records 1 and 2 belong to the first note, so this one is number 3, as person 2 expects. Its
  // first two bytes stay zero because they link to the next record, and the text begins at byte 2.
  db.notes.push_back({});
  db.notes[3][2] = '\1';
  db.notes[3][3] = 'x';
  db.person(3).gname1 = nm("a@b");
  db.person(3).parmarr = 1;
  db.person(4).parmarr = 1;
  // The family points at child 4, and oldsib leads from there to the older child 3. The export has
  // to turn this chain round, so the CHIL lines name 3 before 4.
  db.person(4).oldsib = 3;
  // A blank sex and the unset one of person 3 must both come out as U. Person 4 has no name
  // either, and then no NAME line is written.
  db.person(4).sex = ' ';
  famstr& f = db.family(1);
  f.hu = 1;
  f.wif = 2;
  f.ch = 4;
  f.mrg = {qual(mkdate(1890, 3, 3), dq_between), nm("Alder Falls"), 0, 0, 0};
  fixture fx(db);
  expged g = gedexport(expopts{5, "db", 0});
  EXPECT_TRUE(g.faults.empty());
  EXPECT_EQ(g.npers, 4);
  EXPECT_EQ(g.nfams, 1);
  std::string want =
      "0 @I1@ INDI\n"
      "1 NAME Josiah Amos /Hawthorne/\n"
      "2 NPFX Dr.\n"
      "1 SEX M\n"
      "1 BIRT\n"
      "2 DATE 5 JAN 1900\n"
      "2 PLAC Alder Falls, Wexmoor, Vellamy, Westmarch\n"
      "1 CHR\n"
      "2 DATE ABT 1900\n"
      "1 DEAT\n"
      "2 DATE BEF 1950\n"
      "2 PLAC , Wexmoor\n"
      "1 BURI\n"
      "2 PLAC , , Vellamy\n"
      "1 NOTE " + l1.substr(0, 198) + "\n"
      "2 CONC " + l1.substr(198) + "\n"
      "2 CONT\n"
      "2 CONT Second line.\n"
      "1 FAMS @F1@\n"
      "0 @I2@ INDI\n"
      "1 NAME Ann /M\xC3\xBCller/\n"
      "1 SEX F\n"
      "1 TITL King of Wessex\n"
      "1 NOTE x\n"
      "1 FAMS @F1@\n"
      "0 @I3@ INDI\n"
      "1 NAME a@@b //\n"
      "1 SEX U\n"
      "1 FAMC @F1@\n"
      "0 @I4@ INDI\n"
      "1 SEX U\n"
      "1 FAMC @F1@\n"
      "0 @F1@ FAM\n"
      "1 HUSB @I1@\n"
      "1 WIFE @I2@\n"
      "1 CHIL @I3@\n"
      "1 CHIL @I4@\n"
      "1 MARR\n"
      "2 DATE FROM 3 MAR 1890\n"
      "2 PLAC Alder Falls\n"
      "0 TRLR\n";
  EXPECT_EQ(body(g.txt), want);
  // 7.0: the same data, the note line whole.
  std::string v7 = gedexport(expopts{7, "db", 0}).txt;
  // 7.0 has no CONC, so the 239 bytes stay on one line. The at sign inside a name is likewise no
  // longer doubled there.
  EXPECT_NE(v7.find("1 NOTE " + l1 + "\n2 CONT\n2 CONT Second line.\n"), std::string::npos);
  EXPECT_NE(v7.find("1 NAME a@b //\n"), std::string::npos);
}

TEST(Export, HeadersOfBothVersions) {
  pafbuild::pafdb db;
  db.person(1).sex = 'M';
  fixture fx(db);
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 6;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  // A negative value lets mktime work out whether summer time applies. The header shows local time
  // too, so the expected 09:05:07 holds in whatever time zone the test runs.
  tm.tm_isdst = -1;
  std::time_t when = std::mktime(&tm);
  std::string v5 = gedexport(expopts{5, "/home/ann/family", when}).txt;
  EXPECT_EQ(v5.substr(0, v5.find("0 @I1@")),
            "0 HEAD\n1 SOUR KINKIT\n2 VERS " KINKIT_VERSION
            "\n2 NAME KINKIT\n2 DATA /home/ann/family\n1 DATE 6 DEC 2026\n2 TIME 09:05:07\n"
            "1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
            "0 @U1@ SUBM\n1 NAME KINKIT\n");
  std::string v7 = gedexport(expopts{7, "/home/ann/family", when}).txt;
  // 7.0 puts the GEDC block first and has neither a CHAR line nor a submitter record, so the cut
  // at the first person leaves the header alone.
  EXPECT_EQ(v7.substr(0, v7.find("0 @I1@")),
            "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SOUR KINKIT\n2 VERS " KINKIT_VERSION
            "\n2 NAME KINKIT\n2 DATA /home/ann/family\n1 DATE 6 DEC 2026\n2 TIME 09:05:07\n");
  EXPECT_EQ(v7.substr(v7.size() - 7), "0 TRLR\n");
}

TEST(Export, DatesWithQualifiersCalendarsAndEras) {
  // The first four cases give the packed bytes directly and so test the stored layout without
  // relying on mkdate. The later ones cover what is dropped: an unknown qualifier, a day its month
  // lacks (30 February leaves "FEB 1900") and a month out of range, which takes the day with it.
  // Years under three digits are padded in 5.5.1 only, so -44 gives "044 B.C." there and "44 BCE"
  // in 7.0.
  struct {
    date4 d;
    const char* v5;
    const char* v7;
  } cases[] = {
      {{0x76, 0xC0, 0x94, 0}, "5 JAN 1900", "5 JAN 1900"},
      {{0x76, 0xC5, 0x7C, 0}, "31 OCT 1900", "31 OCT 1900"},
      {{0x73, 0xA0, 0x00, 0}, "1850", "1850"},
      {{0x00, 0x05, 0x7C, 0}, "", ""},  // year 0: no date
      {mkdate(1850, 6, 0), "JUN 1850", "JUN 1850"},
      {qual(mkdate(1850, 0, 0), dq_about), "ABT 1850", "ABT 1850"},
      {qual(mkdate(1850, 2, 1), dq_before), "BEF 1 FEB 1850", "BEF 1 FEB 1850"},
      {qual(mkdate(1850, 0, 0), dq_after), "AFT 1850", "AFT 1850"},
      {qual(mkdate(1850, 0, 0), dq_between), "FROM 1850", "FROM 1850"},
      {qual(mkdate(1850, 0, 0), dq_calculated), "CAL 1850", "CAL 1850"},
      {qual(mkdate(1850, 0, 0), dq_estimated), "EST 1850", "EST 1850"},
      {qual(mkdate(1850, 0, 0), 0x7F), "1850", "1850"},  // not a qualifier
      {mkdate(-44, 3, 15), "15 MAR 044 B.C.", "15 MAR 44 BCE"},
      {mkdate(11, 13, 5), "@#DFRENCH R@ 5 COMP 011", "FRENCH_R 5 COMP 11"},
      {mkdate(1900, 2, 30), "FEB 1900", "FEB 1900"},  // no such day
      {mkdate(1900, 14, 3), "1900", "1900"},          // no such month
  };
  for (const auto& c : cases) {
    EXPECT_EQ(expdate(c.d, 5), c.v5) << c.v5;
    EXPECT_EQ(expdate(c.d, 7), c.v7) << c.v7;
  }
}

TEST(Export, TextIsUtf8WithoutControlCharacters) {
  // One string mixes both encodings: 0x81 and 0xE1 are read as code page 437, the valid pair C3 BC
  // is kept as it is, and the tab and 0x7F are dropped.
  EXPECT_EQ(exputf8("Gr\x81\xE1 J\xC3\xBCrgen\t\x7F!"), "Grüß Jürgen!");
  EXPECT_EQ(exputf8("\xE2\x82"), "\xCE\x93\xC3\xA9");  // a cut sequence: two cp437 letters
}

TEST(Export, BrokenLinksAreWrittenAsFarAsTheyAgreeAndNamedOnce) {
  pafbuild::pafdb db;
  // Odd numbers are male and even ones female, which explains the SEX lines expected below.
  for (int p = 1; p <= 6; ++p) db.person(p).sex = p % 2 ? 'M' : 'F';
  famstr& f1 = db.family(1);  // 1 and 2 with children 3 and 4; 4's older sibling loops
  f1.hu = 1;
  f1.wif = 2;
  f1.ch = 4;
  db.person(4).oldsib = 3;
  // The chain runs 4, 3, then 4 again. Both children are still written once, and the fault names
  // person 4, where the walk returns to a child it has seen.
  db.person(3).oldsib = 4;
  db.person(3).parmarr = db.person(4).parmarr = 1;
  db.person(1).ownmarr = 1;
  db.person(2).ownmarr = 1;
  db.family(1).huom = 1;  // a chain of own families that loops
  famstr& f2 = db.family(2);  // a child past the file; a wife who does not name it
  f2.hu = 5;
  f2.wif = 6;
  f2.ch = 40;
  db.person(5).ownmarr = 2;
  // The family record decides here. Person 6 gets no FAMS for family 3, but does get one for
  // family 2, which names her as wife. In the same way person 1 gets family 3 although his own
  // chain never reaches it.
  db.person(6).ownmarr = 3;  // names a family that does not name her
  db.family(3).hu = 1;
  db.person(6).notes = 9;
  db.person(3).notes = db.note({"\1a", "\1b"});  // the second record leads back to the first
  db.notes[2][0] = 1;
  db.person(5).parmarr = 77;
  fixture fx(db);
  expged g = gedexport(expopts{5, "db", 0});
  // The order matters as well: faults in the persons' links come first, then those of families,
  // then those of notes.
  std::vector<std::string> want = {
      "person 1: the chain of own families loops at family 1",
      "person 5: parents' family 77 past the end of marr2.dat",
      "person 6: family 3 does not name this person",
      "family 1: the chain of children loops at person 4",
      "family 2: wife 6 does not name this family",
      "family 2: child 40 past the end of indiv2.dat",
      "family 3: husband 1 does not name this family",
      "person 3: the chain of notes records loops at record 1",
      "person 6: notes record 9 past the end of notes2.dat",
  };
  EXPECT_EQ(g.faults, want);
  std::string b = body(g.txt);
  // Cuts out one record from its head up to the next level 0 line, keeping the final newline.
  auto rec = [&](const std::string& head) {
    size_t a = b.find(head);
    return a == std::string::npos ? std::string() : b.substr(a, b.find("\n0 ", a) - a + 1);
  };
  EXPECT_EQ(rec("0 @I1@"), "0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F3@\n");
  EXPECT_EQ(rec("0 @I3@"), "0 @I3@ INDI\n1 SEX M\n1 NOTE a\n2 CONT b\n1 FAMC @F1@\n");
  EXPECT_EQ(rec("0 @I5@"), "0 @I5@ INDI\n1 SEX M\n1 FAMS @F2@\n");
  EXPECT_EQ(rec("0 @I6@"), "0 @I6@ INDI\n1 SEX F\n1 FAMS @F2@\n");
  EXPECT_EQ(rec("0 @F1@"), "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n");
  EXPECT_EQ(rec("0 @F2@"), "0 @F2@ FAM\n1 HUSB @I5@\n1 WIFE @I6@\n");
}

TEST(Export, AParentLoopIsCutWhereItCloses) {
  pafbuild::pafdb db;
  int16_t a = db.addindv("Loop", "Ann", 'F'), b = db.addindv("Loop", "Bo", 'M');
  int16_t m1 = db.addfam(b, 0), m2 = db.addfam(0, a);
  db.addchild(m1, a);  // Ann is Bo's child and Bo is Ann's
  db.addchild(m2, b);
  fixture fx(db);
  expged g = gedexport(expopts{5, "db", 0});
  // One loop gives one fault, although both people lie on it. The test does not fix which link is
  // cut.
  ASSERT_EQ(g.faults.size(), 1u);
  EXPECT_NE(g.faults[0].find("their own ancestor"), std::string::npos) << g.faults[0];
  auto lines = [&](const std::string& tag) {
    size_t n = 0;
    for (size_t p = g.txt.find(tag); p != std::string::npos; p = g.txt.find(tag, p + 1)) ++n;
    return n;
  };
  // Two child links went in and one of each kind remains, so the cut must remove FAMC and CHIL as
  // a pair and leave both sides in agreement.
  EXPECT_EQ(lines("\n1 FAMC "), 1u);
  EXPECT_EQ(lines("\n1 CHIL "), 1u);
}

// Orders of fields that number name records differently, titles of each
// kind, shared and inline notes, empty place parts, eras and calendars,
// undated children among dated ones.
TEST(Export, ImportOfTheExportGivesTheSameFiles) {
  std::string a = import_fixture::ged(
      "0 @I1@ INDI\n1 TITL Lord of Wexmoor\n1 NAME Josiah /Hawthorne/\n1 SEX M\n"
      "1 BURI\n2 PLAC Hill, Alder Falls\n1 DEAT\n2 DATE 44 B.C.\n2 PLAC Rome\n"
      "1 BIRT\n2 DATE 2 NOV 1758\n2 PLAC Alder Falls, , Vellamy\n1 NOTE @N1@\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 BIRT\n2 PLAC Coast\n1 NAME Prudence Ann /Winslade/\n2 NPFX Dr.\n"
      "1 SEX F\n1 CHR\n2 PLAC Chapel\n1 NOTE @N1@\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 NAME Amos /Hawthorne/\n2 NSFX Jr.\n1 BIRT\n2 DATE 1790\n1 FAMC @F1@\n"
      "1 NOTE Mail: amos@@falls\n2 CONT\n2 CONT   indented and long "
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
      "0 @I4@ INDI\n1 NAME Cora /Hawthorne/\n1 FAMC @F1@\n1 TITL Jr.\n"
      "0 @I5@ INDI\n1 NAME Eli /Hawthorne/\n1 BIRT\n2 DATE @#DFRENCH R@ 3 COMP 11\n"
      "1 FAMC @F1@\n"
      // A title of their own: the suffix and prefix go after the last given name.
      "0 @I6@ INDI\n1 NAME Ezra Paul Amos /Hawthorne/ Jr\n1 TITL Dr.\n"
      "0 @I7@ INDI\n1 NAME Ann /Bell/\n2 NPFX Lady\n2 NSFX III\n1 TITL Countess\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n1 CHIL @I4@\n1 CHIL @I3@\n"
      "1 MARR\n2 DATE ABT 1785\n2 PLAC Chapel, Alder Falls\n"
      "0 @N1@ NOTE The family of the mill.\n1 CONT Second line.\n");
  import_fixture::imported first(a);
  ASSERT_EQ(first.err, "");
  const char* files[] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
  std::string want[4];
  // The bytes are kept before the exports start, as the reference for both versions.
  for (int k = 0; k < 4; ++k) want[k] = pafbuild::readfile(first.tmp.path + "/db/paf/" + files[k]);
  for (int v : {5, 7}) {
    pafbuild::openpaf(first.tmp.path + "/db");
    expged g = gedexport(expopts{v, "db", 0});
    EXPECT_TRUE(g.faults.empty());
    import_fixture::imported again(g.txt);
    ASSERT_EQ(again.err, "");
    // A warning would mean the export wrote something the importer does not take as it stands,
    // even if the files happened to match.
    EXPECT_EQ(again.log.w.size(), 0u) << again.warnings();
    // Comparing bytes also checks record numbers, so the export must order its fields in a way
    // that makes the importer number the name and notes records as before.
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(pafbuild::readfile(again.tmp.path + "/db/paf/" + files[k]), want[k])
          << "GEDCOM " << v << ", " << files[k] << "\n" << g.txt;
  }
}

}  // namespace
}  // namespace kinkit

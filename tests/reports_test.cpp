// Tasks 1, 2, 3 and 7 run by the program and written to a disk file in print
// formats 1 and 3, compared byte for byte (the date of the heading masked)
// with expected files in tests/expected.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <utility>

#include "pafbuild.h"
#include "report_capture.h"
#include "reports/lists.h"
#include "reports/worksheets.h"
#include "session.h"

namespace kinkit {
namespace {

using namespace std::string_literals;
using pafbuild::mkdate;
using pafbuild::ntpiece;
using pafbuild::readfile;

// Three generations below John William Ashby (4), with his parents and sister:
// two families of John, the second with neither date nor place; a family of
// Ann (9) with no husband; Mark (11) and Linda (13), grandchildren of John,
// married to each other; Gary (14) born 1966 and Wendy (15) born 1967, with
// no family; Tom (16) with no birth year below Ann, born 1950; notes that
// wrap and run over two records; UTF-8 names and notes.
pafbuild::pafdb ashby() {
  pafbuild::pafdb db;
  auto born = [&](int16_t p, int y, int m = 0, int d = 0) {
    db.person(p).birth.evdate = mkdate(y, m, d);
  };
  auto place = [&](eventstr& e, const char* a, const char* b, const char* c, const char* d) {
    for (auto [f, t] : {std::pair{&e.plx1, a}, {&e.plx2, b}, {&e.plx3, c}, {&e.plx4, d}})
      *f = *t ? db.name(t) : 0;
  };
  int16_t thomas = db.addindv("Ashby", "Thomas", 'M');
  int16_t anna = db.addindv("M\xc3\xbcller", "Anna", 'F');
  int16_t clara = db.addindv("Ashby", "Clara", 'F');
  int16_t john = db.addindv("Ashby", "John", 'M', "William");
  int16_t mary = db.addindv("Cole", "Mary", 'F');
  int16_t rose = db.addindv("Dean", "Rose", 'F');
  int16_t helen = db.addindv("Ashby", "Helen", 'F');
  int16_t peter = db.addindv("Ashby", "Peter", 'M');
  int16_t ann = db.addindv("Ashby", "Ann", 'F');
  int16_t robert = db.addindv("Br\xc3\xbchl", "Robert", 'M');
  int16_t mark = db.addindv("Br\xc3\xbchl", "Mark", 'M');
  int16_t susan = db.addindv("Ford", "Susan", 'F');
  int16_t linda = db.addindv("Ashby", "Linda", 'F');
  int16_t gary = db.addindv("Ashby", "Gary", 'M');
  int16_t wendy = db.addindv("Ashby", "Wendy", 'F');
  int16_t tom = db.addindv("Ashby", "Tom", 'M');

  int16_t f1 = db.addfam(thomas, anna);
  db.family(f1).mrg.evdate = mkdate(1896, 4, 0);
  db.addchild(f1, clara);
  db.addchild(f1, john);
  int16_t f2 = db.addfam(john, mary);
  db.family(f2).mrg.evdate = mkdate(1925, 1, 1);
  int16_t f3 = db.addfam(john, rose);
  db.addchild(f2, helen);
  db.addchild(f2, peter);
  db.addchild(f3, ann);
  int16_t f4 = db.addfam(robert, helen);
  db.family(f4).mrg.evdate = mkdate(1947, 6, 4);
  place(db.family(f4).mrg, "Iverly", "", "Corrin", "");
  db.addchild(f4, mark);
  int16_t f5 = db.addfam(peter, susan);
  db.family(f5).mrg.evdate = mkdate(1949, 9, 3);
  place(db.family(f5).mrg, "Harrow Cross", "Briar", "Corrin", "Westmarch");
  db.addchild(f5, linda);
  db.addchild(f5, gary);
  db.addchild(f5, wendy);
  int16_t f6 = db.addfam(mark, linda);
  db.family(f6).mrg.evdate = mkdate(1970, 6, 20);
  int16_t f7 = db.addfam(0, ann);
  db.family(f7).mrg.evdate = mkdate(1972, 5, 5);
  place(db.family(f7).mrg, "Dunmore Ford", "", "", "");
  db.addchild(f7, tom);

  born(thomas, 1870);
  db.person(thomas).death.evdate = mkdate(1940, 0, 0);
  born(anna, 1872, 2, 29);
  place(db.person(anna).birth, "K\xc3\xb6ln", "", "", "Deutschland");
  born(clara, 1898);
  born(john, 1900, 3, 12);
  place(db.person(john).birth, "Alder Falls", "Wexmoor", "Vellamy", "Westmarch");
  place(db.person(john).death, "Alder Falls", "", "", "");
  born(mary, 1902);
  db.person(mary).death.evdate = mkdate(1980, 11, 11);
  place(db.person(mary).death, "Iverly", "", "Corrin", "");
  born(helen, 1926, 7, 0);
  born(peter, 1928, 2, 14);
  born(ann, 1950);
  born(robert, 1924);
  born(mark, 1949, 10, 2);
  born(susan, 1929);
  born(linda, 1950, 1, 30);
  born(gary, 1966, 8, 8);
  born(wendy, 1967, 5, 1);
  db.person(tom).death.evdate = mkdate(1990, 12, 24);

  db.person(john).notes = db.note(
      {"\1John farmed the upper valley for forty years and kept the mill at Alder Falls "
       "running through the dry summ",
       "ers of the thirties.\0"s + ntpiece("Elder of the meeting house.")});
  db.person(ann).notes = db.note(
      {ntpiece("Ann ran the caf\xc3\xa9 \xc2\xabZur M\xc3\xbchle\xc2\xbb on Main Street, where "
               "cr\xc3\xaapes, r\xc3\xb6sti and soupe \xc3\xa0 l'oignon were served to the whole "
               "valley for thirty years.")});
  db.person(peter).notes = db.note(
      {ntpiece("Kept the family farm after the war.") + ntpiece("Served 1944-1945.") +
       ntpiece("Moved to town in 1968 and sold the mill in 1971 to the county, which made it a "
               "museum of the valley and of the families who settled it.")});
  db.person(helen).death.evdate = mkdate(1999, 0, 0);
  db.person(mark).death.evdate = mkdate(2001, 2, 1);
  place(db.person(mark).death, "Iverly", "", "", "");
  born(rose, 1905);
  db.person(helen).notes = db.note({ntpiece("Taught school in Iverly.")});
  db.person(linda).death.evdate = mkdate(2010, 3, 0);
  db.person(gary).notes = db.note({ntpiece("Lives in Juniper Flats.")});
  db.person(tom).notes = db.note({ntpiece("Drowned in the mill race at the age of seventeen, "
                                          "trying to free the wheel in the spring flood.")});
  db.person(anna).notes = db.note({ntpiece("Kam 1890 \xc3\xbc" "ber Bremen nach Amerika.")});
  return db;
}

std::string maskdate(const std::string& s) {
  static const std::regex dt("[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\r\n");
  return std::regex_replace(s, dt, "Www Mmm dd hh:mm:ss yyyy\r\n");
}

// Runs `task` after choosing the file rpt.lst in format fmt; compares the
// file with tests/expected/<name>. A differing file is left in the build
// folder as <name>.actual.
void expect_report(const std::string& task, int fmt, const std::string& name) {
  pafbuild::tmpdir d;
  ashby().write(d.path);
  session_result r = run_kinkit("9 3 rpt.lst " + std::to_string(fmt) + "\n" + task + "\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string got = maskdate(readfile(d.path + "/rpt.lst"));
  const std::string want = readfile(std::string(KINKIT_SOURCE_DIR) + "/tests/expected/" + name);
  EXPECT_EQ(got, want) << name;
  if (got != want) std::ofstream(std::string(KINKIT_BINARY_DIR) + "/" + name + ".actual", std::ios::binary) << got;
}

TEST(Reports, DescendantWorksheets) {
  expect_report("1 4 2", 1, "worksheets-1.lst");
  expect_report("1 4 2", 3, "worksheets-3.lst");
}

TEST(Reports, DescendantList) {
  expect_report("2 4 3", 1, "descendants-1.lst");
  expect_report("2 4 3", 3, "descendants-3.lst");
}

TEST(Reports, RelativesAlphabetically) {
  expect_report("3 4 3 2", 1, "relatives-1.lst");
  expect_report("3 4 3 2", 3, "relatives-3.lst");
}

TEST(Reports, Ancestors) { expect_report("7 11 3", 1, "ancestors-1.lst"); }

// On the screen: "c" at the first break runs on, "r" at the end repeats the
// list on a file, which then holds what the file of format 1 holds; "s" at
// a break ends the list at once.
TEST(Reports, ScreenRunsOnStopsAndRepeats) {
  pafbuild::tmpdir d;
  ashby().write(d.path);
  session_result r = run_kinkit("2 4 3\ncr3 d.lst 1\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  size_t p = r.out.find("Enter cr,c,s,h(help)\n");
  EXPECT_NE(p, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Enter cr,c,s,h(help)", p + 1), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the wheel in the spring flood.\n"), std::string::npos);
  const std::string want =
      readfile(std::string(KINKIT_SOURCE_DIR) + "/tests/expected/descendants-1.lst");
  EXPECT_EQ(maskdate(readfile(d.path + "/d.lst")), want);

  r = run_kinkit("3 4 3 2\ns\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  p = r.out.find("Enter cr,c,s,h(help)\n");
  ASSERT_NE(p, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Tom", p), std::string::npos) << r.out.substr(p);   // nothing after it
  EXPECT_NE(r.out.find("Enter r to repeat with a different output option.", p), std::string::npos);
}

// Whatever the page length, a page break (a form feed) never falls inside a
// line: a marriage of the alphabetical list counts its second line before it
// is begun, and "Appears several times" is counted after its event line ends.
TEST(Reports, PageBreaksFallBetweenLines) {
  pafbuild::tmpdir d;
  ashby().write(d.path);
  pafbuild::openpaf(d.path);
  struct {
    const char* args;
    void (*task)();
  } tasks[] = {{"4 2", dspwks}, {"4 3", dspdnds}, {"4 3 2", aphlsrls}};
  for (const auto& t : tasks)
    for (int16_t lm = 8; lm <= 64; ++lm) {
      start_dialogue(t.args);
      std::string out;
      {
        report_capture rc(lm);
        testing::internal::CaptureStdout();
        t.task();
        testing::internal::GetCapturedStdout();
        out = rc.text();
      }
      for (size_t p = out.find('\f'); p != std::string::npos; p = out.find('\f', p + 1))
        ASSERT_EQ(out[p - 1], '\n') << t.args << ", page length " << lm << ":\n" << out.substr(0, p + 1);
    }
}

// Generations deeper than 10 (the list) or 8 (the worksheet) are written like
// the others, a note too however narrow its room.
TEST(Reports, DeepGenerations) {
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  int16_t p = db.addindv("Deep", "One", 'M');
  for (int g = 2; g <= 30; ++g) {
    int16_t c = db.addindv("Deep", std::string("N").append(std::to_string(g)), 'M');
    db.addchild(db.addfam(p, 0), c);
    p = c;
  }
  db.person(p).notes = db.note({ntpiece("A note at the thirtieth generation, wrapped at twenty.")});
  db.write(d.path);
  session_result r = run_kinkit("9 3 d.lst 1\n2 1 29\n9 3 w.lst 1\n1 1 29\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string l(87, ' '), w(115, ' '), e = l + "         ";
  const std::string dl = readfile(d.path + "/d.lst"), wl = readfile(d.path + "/w.lst");
  EXPECT_NE(dl.find(l + "30.DEEP,N30  (30)\r\n" + e + "A note at the \r\n" + e + "   thirtieth \r\n" +
                    e + "   generation, \r\n" + e + "   wrapped at twenty.\r\n"),
            std::string::npos)
      << dl.substr(dl.size() - 600);
  EXPECT_NE(wl.find(w + "30.DEEP,N30  (30)\r\n" + w +
                    "    |b: dt          pl:              d: dt          pl:             \r\n" + w +
                    "    |A note at the \r\n"),
            std::string::npos)
      << wl.substr(wl.size() - 900);
}

// Under the switch inp the starting person's entry is written while loading,
// before any name is stored.
TEST(Reports, StartingEntryWhileLoading) {
  pafbuild::tmpdir d;
  ashby().write(d.path);
  session_result r = run_kinkit("9 3 e.lst 3\n10 on inp\n2 9 0\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string want =
      "(9)\r\n    self thru self\r\n    birth:   1950,\r\n"
            "    Ann ran the caf\xc3\xa9 \xc2\xabZur M\xc3\xbchle\xc2\xbb on Main Street, where "
            "cr\xc3\xaapes, r\xc3\xb6sti and soupe \xc3\xa0 \r\n";
  EXPECT_EQ(readfile(d.path + "/e.lst").substr(0, want.size()), want);
}

// Qualified dates in the alphabetical list and the worksheets: the word
// when the date fits, the mark when it would pass 12 characters.
TEST(Reports, QualifiedDates) {
  const struct {
    uint8_t code;
    const char* word;
    const char* mark;
  } qs[] = {{0x81, "abt ", "~"}, {0x82, "bef ", "<"}, {0x83, "aft ", ">"},
            {0x84, "bet ", "~"}, {0x85, "cal ", "~"}, {0x86, "est ", "~"}};
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  int16_t p = db.addindv("Vale", "Parent", 'M');
  int16_t f = db.addfam(p, 0);
  for (int k = 0; k < 6; ++k) {
    int16_t c = db.addindv("Vale", std::string("Child").append(std::to_string(k)), 'F');
    db.addchild(f, c);
    db.person(c).birth.evdate = mkdate(1760 + k, 0, 0);
    db.person(c).birth.evdate.byte4date = qs[k].code;
    db.person(c).death.evdate = mkdate(1830 + k, 3, 12);
    db.person(c).death.evdate.byte4date = qs[k].code;
  }
  db.write(d.path);
  session_result r = run_kinkit("9 3 a.lst 1\n3 1 0 1\n9 3 w.lst 1\n1 1 1\n0\n", d.path);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string al = readfile(d.path + "/a.lst"), wl = readfile(d.path + "/w.lst");
  for (int k = 0; k < 6; ++k) {
    const std::string born = qs[k].word + std::to_string(1760 + k);
    const std::string died = qs[k].mark + std::string("12 MAR ") + std::to_string(1830 + k);
    const std::string nm = "VALE,Child" + std::to_string(k) + "  (" + std::to_string(k + 2) + ")\r\n";
    EXPECT_NE(al.find(nm + "    daughther thru VALE,Parent  \r\n    birth: " + born +
                      ",\r\n    death: " + died + ",\r\n"),
              std::string::npos)
        << born << "\n" << al;
    EXPECT_NE(wl.find("   2." + nm + "       |b: " + born + "pl:              d: " + died +
                      "pl:             \r\n"),
              std::string::npos)
        << born << "\n" << wl;
  }
}

}  // namespace
}  // namespace kinkit

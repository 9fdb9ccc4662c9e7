#include "database/names_dates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/database.h"
#include "database/events.h"
#include "pafbuild.h"
#include "platform/diagnostics.h"

namespace kinkit {
namespace {

TEST(Convdate, TextAndParts) {
  const struct {
    date4 d;
    const char* text;
    int y, m, dd;
  } cases[] = {
      {{0x76, 0xC0, 0x94, 0}, "5 JAN 1900", 1900, 1, 5},
      {{0x76, 0xC5, 0x7C, 0}, "31 OCT 1900", 1900, 10, 31},
      {{0x73, 0xA0, 0x00, 0}, "  1850", 1850, 0, 0},
      {{0x76, 0xC0, 0x94, 0xFF}, "5 JAN 1900", 1900, 1, 5},  // not a qualifier code: ignored
      {{0x00, 0x05, 0x7C, 0}, "", 0, 10, 31},                 // year 0: no date, parts still set
      {pafbuild::mkdate(1900, 0, 5), "5 ? 1900", 1900, 0, 5},
      {pafbuild::mkdate(1900, 13, 0), "  1900", 1900, 13, 0},
      {pafbuild::mkdate(1900, 31, 7), "7 ? 1900", 1900, 31, 7},
      {pafbuild::mkdate(1776, 7, 0), "JUL 1776", 1776, 7, 0},
      {pafbuild::mkdate(1900, 12, 25), "25 DEC 1900", 1900, 12, 25},
      {pafbuild::mkdate(-5, 3, 2), "2 MAR -5", -5, 3, 2},
      {pafbuild::mkdate(-2048, 12, 31), "31 DEC -2048", -2048, 12, 31},
      {pafbuild::mkdate(2047, 0, 0), "  2047", 2047, 0, 0},
  };
  for (const auto& c : cases) {
    const dttyp d = convdate(c.d);
    EXPECT_STREQ(d.tx, c.text);
    EXPECT_EQ(d.year, c.y) << c.text;
    EXPECT_EQ(d.month, c.m) << c.text;
    EXPECT_EQ(d.day, c.dd) << c.text;
  }
}

// The fourth byte's qualifier: a word before the date when the whole fits 12
// characters, else a one-character mark; any other value shows no qualifier.
TEST(Convdate, Qualifiers) {
  auto q = [](int y, int m, int d, uint8_t b4) {
    date4 r = pafbuild::mkdate(y, m, d);
    r.byte4date = b4;
    return r;
  };
  const struct {
    date4 d;
    const char* text;
  } cases[] = {
      {q(1762, 0, 0, 0x81), "abt 1762"},        {q(1830, 3, 0, 0x82), "bef MAR 1830"},
      {q(1830, 0, 0, 0x83), "aft 1830"},        {q(1800, 5, 0, 0x84), "bet MAY 1800"},
      {q(1801, 0, 0, 0x85), "cal 1801"},        {q(-44, 0, 0, 0x86), "est -44"},
      {q(1830, 3, 12, 0x81), "~12 MAR 1830"},   {q(1830, 3, 12, 0x82), "<12 MAR 1830"},
      {q(1830, 3, 12, 0x83), ">12 MAR 1830"},   {q(1830, 3, 12, 0x84), "~12 MAR 1830"},
      {q(1830, 3, 12, 0x85), "~12 MAR 1830"},   {q(1830, 3, 12, 0x86), "~12 MAR 1830"},
      {q(1830, 3, 2, 0x82), "<2 MAR 1830"},  // "bef 2 MAR 1830" is 14
      {q(1830, 0, 2, 0x81), "abt 2 ? 1830"},
      {q(-2048, 12, 31, 0x81), "31 DEC -2048"},  // no room even for a mark
      {q(1830, 3, 12, 0x00), "12 MAR 1830"},    {q(1830, 3, 12, 0x80), "12 MAR 1830"},
      {q(1830, 3, 12, 0x87), "12 MAR 1830"},    {q(1762, 0, 0, 0x01), "  1762"},
      {q(0, 3, 12, 0x81), ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(convdate(c.d).tx, c.text) << int(c.d.byte4date);
}

class Names : public ::testing::Test {
 protected:
  void SetUp() override {
    db.setname(12, "smith");
    db.setname(13, "john");
    db.setname(14, "quincy");
    db.setname(15, "\xc3\xa9mile");  // accented letters stay as they are
    db.setname(16, "Abcdefghijklmnopqrs");
  }
  void open() {
    db.write(dir.path);
    pafbuild::openpaf(dir.path);
  }
  void TearDown() override { clspaf(); }
  indvstr& put(int rin, int sn, int g1, int g2 = 0, int g3 = 0) {
    indvstr& r = db.person(rin);
    r.sname = static_cast<int16_t>(sn);
    r.gname1 = static_cast<int16_t>(g1);
    r.gname2 = static_cast<int16_t>(g2);
    r.gname3 = static_cast<int16_t>(g3);
    return r;
  }
  pafbuild::tmpdir dir;
  pafbuild::pafdb db;
};

TEST_F(Names, DisplayNames) {
  const struct { int sn, g1, g2, g3; std::string name; } cases[] = {
      {12, 13, 0, 0, "SMITH,john  "},
      {-12, 13, 0, 0, "smith,john  "},
      {12, -13, 14, 0, "SMITH,JOHN quincy "},
      {12, 13, 14, -15, "SMITH,john quincy \xc3\x89MILE"},  // é capitalised too
      {0, 0, 0, 0, ",  "},
      {0, 13, 0, 0, ",john  "},
      {16, 16, 16, 16, "ABCDEFGHIJKLMNOPQRS,Abcdefghijklmnopqrs Abcdefghijklmnopqrs Abcdefghijklmnopqrs"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    put(static_cast<int>(i + 1), c.sn, c.g1, c.g2, c.g3);
  }
  open();
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(getprnm(static_cast<int16_t>(i + 1)), cases[i].name);
  EXPECT_EQ(std::strlen(getprnm(7)), 79u);  // held whole
}

TEST_F(Names, RinZeroUsesTheRecordInInrc) {
  put(1, 12, 13);
  put(2, -12, 14);
  open();
  read_indv(2);
  EXPECT_STREQ(getprnm(0), "smith,quincy  ");
  EXPECT_STREQ(getflnm(0), "QUINCYSMITH");
  EXPECT_STREQ(getprnm(1), "SMITH,john  ");
  EXPECT_EQ(paf.inrc.gname1, 13);
}

TEST_F(Names, PuzzleNames) {
  put(1, 12, 13, 14, 15);
  put(2, -12, -13);
  put(3, 0, 13, 14);
  open();
  EXPECT_STREQ(getflnm(1), "JOHNQSMITH");
  EXPECT_STREQ(getflnm(2), "JOHNSMITH");  // capitals also when stored negative
  EXPECT_STREQ(getflnm(3), "JOHNQ");
}

// The letters of an old PC database (code page 437) are capitals of the
// puzzle name too, in UTF-8 as the screen shows them: the word find takes a
// letter that is not a capital for filler and left it out of the name.
TEST_F(Names, PuzzleNamesOfCodePage437Text) {
  db.setname(20, "m\x81ller");  // m, u with diaeresis
  db.setname(21, "\x82mile");    // e with acute
  put(1, 20, 21, 20);
  open();
  EXPECT_STREQ(getflnm(1), "\xc3\x89MILEMM\xc3\x9cLLER");
  EXPECT_STREQ(getprnm(1), "M\x81LLER,\x82mile m\x81ller ");  // stored bytes kept
}

TEST_F(Names, NumbersPastTheEndOfTheNameFile) {
  put(1, -32768, 32767, 13);
  open();
  testing::internal::CaptureStdout();
  const std::string nm = getprnm(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(nm, ", john ");
  const std::string f = dir.path + "/paf\\name2.dat";
  EXPECT_EQ(out, "Can not read record 32768 of file " + f + "\nCan not read record 32767 of file " + f + "\n");
}

// Names are formed once per person; asked again they read, trace and
// report as the first time.
TEST_F(Names, ANameAskedAgainReadsAsTheFirstTime) {
  put(1, 12, 13);
  put(2, 12, 99);  // past the end of the name file
  open();
  const std::string f = dir.path + "/paf\\";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    testing::internal::CaptureStdout();
    EXPECT_STREQ(getprnm(1), "SMITH,john  ");
    EXPECT_STREQ(getprnm(2), "SMITH,  ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Can not read record 99 of file " + f + "name2.dat\n");
    EXPECT_EQ(paf.nmrdf->crrc, 99);
    EXPECT_STREQ(getprnm(1), "SMITH,john  ");
    EXPECT_EQ(paf.nmrdf->crrc, 99);   // a name from the cache reads no record
    diag.showinp = 1;
    testing::internal::CaptureStdout();
    getprnm(1);
    diag.showinp = 0;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "reading record 1 at byte 92 of " + f + "indiv2.dat \nreading record 12 at byte 252 of " +
                  f + "name2.dat \nreading record 13 at byte 273 of " + f + "name2.dat \n");
  }
  read_indv(1);
  paf.inrc.gname1 = 14;  // rin 0: the numbers in paf.inrc, whatever was read
  EXPECT_STREQ(getprnm(0), "SMITH,quincy  ");
  db.setname(13, "jim");  // another database with the same numbers
  open();
  EXPECT_STREQ(getprnm(1), "SMITH,jim  ");
}

TEST_F(Names, PlaceTexts) {
  db.setname(20, "Town");
  db.setname(21, "County");
  db.setname(22, "State");
  db.setname(23, "Land");
  open();
  const struct { eventstr e; const char* text; } cases[] = {
      {{{}, 20, 21, 22, 23}, ",Town,County STATE Land"},
      {{{}, 0, 0, 22, 0}, ",, STATE "},
      {{{}, 0, 0, -22, 0}, ",, State "},
      {{{}, -20, 0, 0, -23}, ",TOWN,  LAND"},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(getplnm(c.e), c.text);
}

TEST_F(Names, EventsGiveDateAndPlace) {
  db.setname(20, "Town");
  open();
  eventstr e{pafbuild::mkdate(1900, 1, 5), 20, 0, 0, 0};
  evtyp ev = getev(&e);
  EXPECT_STREQ(ev.dt.tx, "5 JAN 1900");
  EXPECT_EQ(ev.dt.year, 1900);
  EXPECT_EQ(ev.pl, ",Town,  ");
  ev = getev(nullptr);
  EXPECT_STREQ(ev.dt.tx, "");
  EXPECT_EQ(ev.dt.year, 0);
  EXPECT_EQ(ev.pl, "");

  e = {pafbuild::mkdate(-2048, 12, 31), 16, 16, 16, 16};
  ev = getev(&e);
  EXPECT_STREQ(ev.dt.tx, "31 DEC -2048");
  EXPECT_EQ(ev.pl.size(), 80u);
}

}  // namespace
}  // namespace kinkit

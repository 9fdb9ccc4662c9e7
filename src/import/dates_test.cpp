#include "import/dates.h"

#include <gtest/gtest.h>

#include <string>

#include "database/names_dates.h"

namespace kinkit {
namespace {

TEST(GedcomDates, PacksTheBitsTheReaderDecodes) {
  struct {
    geddate d;
    uint8_t b1, b2, b3;
  } cases[] = {{{1900, 1, 5}, 0x76, 0xC0, 0x94},
               {{1900, 10, 31}, 0x76, 0xC5, 0x7C},
               {{1850, 0, 0}, 0x73, 0xA0, 0x00},
               {{-44, 3, 15}, 0xFD, 0x41, 0xBC}};
  for (const auto& c : cases) {
    date4 p = pkdate(c.d);
    EXPECT_EQ(p.byte1date, c.b1) << c.d.year;
    EXPECT_EQ(p.byte2date, c.b2) << c.d.year;
    EXPECT_EQ(p.byte3date, c.b3) << c.d.year;
    EXPECT_EQ(p.byte4date, 0);
  }
}

TEST(GedcomDates, EveryFormReadsBackThroughConvdate) {
  struct {
    const char* ged;
    const char* shown;
  } cases[] = {
      {"5 JAN 1900", "5 JAN 1900"},
      {"JAN 1900", "JAN 1900"},
      {"1850", "  1850"},
      {"800", "  800"},
      {"ABT 1850", "  1850"},
      {"EST 3 MAR 1801", "3 MAR 1801"},
      {"CAL 1801", "  1801"},
      {"BEF 31 DEC 1899", "31 DEC 1899"},
      {"AFT OCT 1900", "OCT 1900"},
      {"INT 12 MAY 1790 (from a letter)", "12 MAY 1790"},
      {"BET 1750 AND 1760", "  1750"},
      {"FROM 5 JUN 1800 TO 1810", "5 JUN 1800"},
      {"FROM 1800", "  1800"},
      {"TO 1810", "  1810"},
      {"12 FEB 1750/51", "12 FEB 1750"},
      {"@#DJULIAN@ 1 MAR 1700", "1 MAR 1700"},
      {"@#DGREGORIAN@ 29 FEB 1904", "29 FEB 1904"},
      {"@#DFRENCH R@ 5 VEND 11", "5 JAN 11"},
      {"JULIAN 1 MAR 1700", "1 MAR 1700"},
      {"ABT JULIAN 1700", "  1700"},
      {"BET GREGORIAN 5 JAN 1750 AND JULIAN 1760", "5 JAN 1750"},
      {"ABT @#DJULIAN@ 1700", "  1700"},
      {"44 B.C.", "  -44"},
      {"2047", "  2047"},
      {" abt  5 jan 1900 ", "5 JAN 1900"},
  };
  for (const auto& c : cases) {
    geddate d;
    ASSERT_TRUE(gedrddate(c.ged, d)) << c.ged;
    EXPECT_STREQ(convdate(pkdate(d)), c.shown) << c.ged;
  }
}

TEST(GedcomDates, UnreadableDatesAreRefused) {
  for (const char* v :
       {"", "(about the time of the flood)", "31 FEB 1900", "32 JAN 1900", "0 JAN 1900",
        "5 JANUARY 1900", "1900s", "2048", "0", "5 1900", "JAN", "Christmas 1900", "BET AND 1900",
        "@#DHEBREW@ 1 TSH 5760", "@#DROMAN@ 5 JAN 1900", "1750/5x"}) {
    geddate d;
    EXPECT_FALSE(gedrddate(v, d)) << v;
  }
}

}  // namespace
}  // namespace kinkit

/*
 * Checks the date reader at two depths. The direct tests pass a string to gedrddate, pack the
 * result with pkdate and compare the text convdate makes of it, or expect a refusal. The free-form
 * test goes through a whole import: it writes each form next to its GEDCOM equivalent, reads both
 * people back through the shared record paf.inrc and compares the stored dates. Expected values
 * are therefore display text or packed bytes, so a change to convdate or to the date4 layout shows
 * up here as well as a change to the reader.
 */
#include "import/dates.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "database/names_dates.h"
#include "database/records.h"
#include "import/importer_testing.h"

namespace kinkit {
namespace {

using import_fixture::imported;

// The first three bytes are one 24-bit number: year in 12 bits, month in 5, day in 5, then two
// zero bits. 5 January 1900 is 0x76C, 00001, 00101, 00, which gives 76 C0 94. A negative year is
// in two's complement: -44 is 4096 - 44 = 0xFD4. Twelve signed bits end at 2047.
TEST(GedcomDates, PacksTheBitsTheReaderDecodes) {
  // Each case sets year, month and day and leaves q at its default dq_none, which is why byte4date
  // is expected to be 0.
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

// French and Hebrew dates come back converted to Gregorian, while Julian ones keep their written
// day. A converted month or year without a day overlaps two Gregorian ones, so it is marked as
// about: VEND 11 gives "abt SEP 1802".
TEST(GedcomDates, EveryFormReadsBackThroughConvdate) {
  struct {
    const char* ged;
    // The qualifier shows as a word before a month or year but as one sign before a full date:
    // "abt 1850", "~5 JAN 1900". A bare year gets two leading blanks.
    const char* shown;
  } cases[] = {
      {"5 JAN 1900", "5 JAN 1900"},
      {"JAN 1900", "JAN 1900"},
      {"1850", "  1850"},
      {"800", "  800"},
      {"ABT 1850", "abt 1850"},
      {"EST 3 MAR 1801", "~3 MAR 1801"},
      {"CAL 1801", "cal 1801"},
      {"BEF 31 DEC 1899", "<31 DEC 1899"},
      {"AFT OCT 1900", "aft OCT 1900"},
      {"INT 12 MAY 1790 (from a letter)", "12 MAY 1790"},
      {"BET 1750 AND 1760", "bet 1750"},
      {"FROM 5 JUN 1800 TO 1810", "~5 JUN 1800"},
      {"FROM 1800", "bet 1800"},  // a period from the date on: its first date
      {"TO 1810", "bef 1810"},  // a period that ends on the date
      {"12 FEB 1750/51", "12 FEB 1750"},
      {"@#DJULIAN@ 1 MAR 1700", "1 MAR 1700"},
      {"@#DGREGORIAN@ 29 FEB 1904", "29 FEB 1904"},
      {"@#DFRENCH R@ 5 VEND 11", "27 SEP 1802"},
      {"@#DFRENCH R@ 18 BRUM 8", "9 NOV 1799"},
      {"@#DFRENCH R@ 6 COMP 11", "23 SEP 1803"},  // year XI had six complementary days
      {"@#DFRENCH R@ VEND 11", "abt SEP 1802"},
      {"@#DFRENCH R@ 11", "abt 1803"},
      {"BEF @#DFRENCH R@ 1 VEND 1", "<22 SEP 1792"},
      {"@#DHEBREW@ 1 TSH 5600", "9 SEP 1839"},
      {"@#DHEBREW@ 1 ADR 5784", "10 FEB 2024"},  // Adar I of a leap year
      {"@#DHEBREW@ 1 ADS 5784", "11 MAR 2024"},
      {"@#DHEBREW@ 1 ADR 5785", "1 MAR 2025"},
      {"@#DHEBREW@ 15 NSN 5785", "13 APR 2025"},
      {"HEBREW 1 TSH 5600", "9 SEP 1839"},
      {"@#DHEBREW@ TSH 5600", "abt SEP 1839"},
      {"JULIAN 1 MAR 1700", "1 MAR 1700"},
      {"ABT JULIAN 1700", "abt 1700"},
      {"BET GREGORIAN 5 JAN 1750 AND JULIAN 1760", "~5 JAN 1750"},
      {"ABT @#DJULIAN@ 1700", "abt 1700"},
      {"44 B.C.", "  -44"},
      {"2047", "  2047"},
      {" abt  5 jan 1900 ", "~5 JAN 1900"},
  };
  const dtindex ix = mkdtindex();
  for (const auto& c : cases) {
    geddate d;
    // Any dtform but dt_none counts as true, so this checks that the date was read, not by which
    // grammar.
    ASSERT_TRUE(gedrddate(c.ged, d, ix)) << c.ged;
    EXPECT_STREQ(convdate(pkdate(d)).tx, c.shown) << c.ged;
  }
}

// Each free form is stored as the same date written the GEDCOM way, read
// back from the imported file.
TEST(GedcomDates, FreeFormsStoreTheGedcomDate) {
  struct form {
    const char* text;
    const char* gedcom;  // nullptr: left out with a warning
  };
  // Imported without a header language, so numeric dates need values that settle the order: in
  // 13/11/1841 the 13 can't be a month, and 5/5/1900 is the same either way.
  const form english[] = {
      {"Tuesday, 9th November 1841", "9 NOV 1841"},
      {"Sunday, 1st December 1844", "1 DEC 1844"},
      {"Wed 2nd September 1846", "2 SEP 1846"},
      {"23rd June 1894", "23 JUN 1894"},
      {"9 November 1841", "9 NOV 1841"},
      {"9 Nov. 1841", "9 NOV 1841"},
      {"9 NOVEMBER 1841", "9 NOV 1841"},
      {"9 sept 1841", "9 SEP 1841"},
      {"November 9, 1841", "9 NOV 1841"},
      {"the 9th of November, 1841", "9 NOV 1841"},
      {"November 1841", "NOV 1841"},
      {"9-Nov-1841", "9 NOV 1841"},
      {"1841-11-09", "9 NOV 1841"},
      {"1841-11", "NOV 1841"},
      {"about 1850", "ABT 1850"},
      {"Abt. 1850", "ABT 1850"},
      {"circa 1850", "ABT 1850"},
      {"ca. 1850", "ABT 1850"},
      {"c. 1850", "ABT 1850"},
      {"c1850", "ABT 1850"},
      {"approx. June 1850", "ABT JUN 1850"},
      {"1850?", "ABT 1850"},
      {"9 Nov 1841 (?)", "ABT 9 NOV 1841"},
      {"est. 1850", "EST 1850"},
      {"estimated 1850", "EST 1850"},
      {"calculated 1850", "CAL 1850"},
      {"before 12 March 1830", "BEF 12 MAR 1830"},
      {"Bef. 1830", "BEF 1830"},
      {"after 1830", "AFT 1830"},
      {"Aft. March 1830", "AFT MAR 1830"},
      {"between 1800 and 1810", "BET 1800 AND 1810"},
      {"from May 1800 to 1810", "FROM MAY 1800 TO 1810"},
      {"12 February 1750/51", "12 FEB 1750"},
      {"13/11/1841", "13 NOV 1841"},  // the values decide
      {"11/13/1841", "13 NOV 1841"},
      {"5/5/1900", "5 MAY 1900"},
      {"9/11/1841", nullptr},  // September or November
      {"09.11.1841", nullptr},
      {"9th November", nullptr},
      {"Christmas 1900", nullptr},
      {"31 February 1900", nullptr},
      {"1841-13-01", nullptr},
      {"between 1800", nullptr},
      {"@#DHEBREW@ 1 ADS 5785", nullptr},  // no Adar II outside a leap year
  };
  // Words of many languages stand under one German header, because the word index covers them all
  // and the header decides just the order of numbers. A word shared by languages is settled by its
  // partner: "fra .. e" is a between, "fra .. til" a from-to.
  const form german[] = {
      // a header language that writes the day first
      {"9. November 1841", "9 NOV 1841"},
      {"Dienstag, 9. November 1841", "9 NOV 1841"},
      {"9. MÄRZ 1841", "9 MAR 1841"},
      {"um 1850", "ABT 1850"},
      {"vor 1850", "BEF 1850"},
      {"nach 1850", "AFT 1850"},
      {"zwischen 1800 und 1810", "BET 1800 AND 1810"},
      {"9/11/1841", "9 NOV 1841"},
      {"09.11.1841", "9 NOV 1841"},
      {"le 1er janvier 1900", "1 JAN 1900"},
      {"9 novembre 1841", "9 NOV 1841"},
      {"vers 1850", "ABT 1850"},
      {"après février 1850", "AFT FEB 1850"},
      {"entre 1800 et 1810", "BET 1800 AND 1810"},
      {"12 mei 1901", "12 MAY 1901"},
      {"12 mrt. 1901", "12 MAR 1901"},
      {"omstreeks 1850", "ABT 1850"},
      {"tussen 1800 en 1810", "BET 1800 AND 1810"},
      {"9 de noviembre de 1841", "9 NOV 1841"},
      {"hacia 1850", "ABT 1850"},
      {"antes de 1850", "BEF 1850"},
      {"desde 1800 hasta 1810", "FROM 1800 TO 1810"},
      {"12 maggio 1901", "12 MAY 1901"},
      {"prima del 1850", "BEF 1850"},
      {"dal 1800 al 1810", "FROM 1800 TO 1810"},
      {"fra 1800 e 1810", "BET 1800 AND 1810"},
      {"12 de março de 1901", "12 MAR 1901"},
      {"cerca de 1850", "ABT 1850"},
      {"depois de 1850", "AFT 1850"},
      {"den 12 maj 1901", "12 MAY 1901"},
      {"omkring 1850", "ABT 1850"},
      {"före 1850", "BEF 1850"},
      {"mellan 1800 och 1810", "BET 1800 AND 1810"},
      {"12. marts 1901", "12 MAR 1901"},
      {"før 1850", "BEF 1850"},
      {"12. desember 1901", "12 DEC 1901"},
      {"etter 1850", "AFT 1850"},
      {"fra 1800 til 1810", "FROM 1800 TO 1810"},
  };
  // Form k becomes two people, @Fk@ with the free text and @Gk@ with the GEDCOM date, read back as
  // records 2k+1 and 2k+2. The header must be empty or exactly one line with its line end, or the
  // warning lines counted below shift.
  auto check = [](const char* header, const form* fs, size_t n) {
    std::string body;
    for (size_t k = 0; k < n; ++k) {
      body += "0 @F" + std::to_string(k) + "@ INDI\n1 BIRT\n2 DATE " + fs[k].text + "\n";
      // A form without an equivalent still gets its second person, with an empty date, so that
      // each form keeps two records and six lines.
      body += "0 @G" + std::to_string(k) + "@ INDI\n1 BIRT\n2 DATE " +
              (fs[k].gedcom ? fs[k].gedcom : "") + "\n";
    }
    imported im("0 HEAD\n1 CHAR UTF-8\n" + std::string(header) + body + "0 TRLR\n");
    const int hl = 2 + int(std::string_view(header).size() > 0);  // header lines
    // A failed assertion leaves just this lambda, which must return void for it; the other table
    // is still checked.
    ASSERT_EQ(im.err, "");
    for (size_t k = 0; k < n; ++k) {
      read_indv(int16_t(2 * k + 2));
      // Taken as a copy, since the next read_indv refills paf.inrc. The reference got is fine
      // because no read follows it in the same pass.
      const date4 want = paf.inrc.birth.evdate;
      read_indv(int16_t(2 * k + 1));
      const date4& got = paf.inrc.birth.evdate;
      const std::string shown = convdate(got).tx;
      if (!fs[k].gedcom) {
        EXPECT_EQ(shown, "") << fs[k].text;
        EXPECT_TRUE(im.warned("unreadable date left out", hl + int(6 * k) + 3)) << fs[k].text;
        continue;
      }
      // Without this, an equivalent that failed to import would match a free form that failed too,
      // both showing nothing.
      EXPECT_NE(want.byte1date | want.byte2date, 0) << fs[k].gedcom;
      EXPECT_EQ(shown, convdate(want).tx) << fs[k].text;
      // The text alone can't tell qualifiers apart on full dates, where about and between both
      // show "~", so the qualifier byte is compared as well.
      EXPECT_EQ(got.byte4date, want.byte4date) << fs[k].text;
    }
  };
  check("", english, std::size(english));
  check("1 LANG German\n", german, std::size(german));
}

TEST(GedcomDates, HeaderLanguagesThatWriteTheDayFirst) {
  for (const char* l : {"German", "french", "Dutch", "es", "it-IT", "Portuguese", "sv", "Danish",
                        "Norwegian", "nb"})
    EXPECT_TRUE(dmylang(l)) << l;
  // An empty or unknown language counts as not day first, which leaves a date such as 9/11/1841
  // unread instead of guessed.
  for (const char* l : {"English", "en-US", "", "Klingon"}) EXPECT_FALSE(dmylang(l)) << l;
}

// Several values sit just past one that is accepted above: 2048 after 2047, 6 COMP 12 beside 6
// COMP 11, "1841-" beside "1841-11". Years before 1 are read from "44 B.C." but not from a minus
// sign, and a range needs both of its dates.
TEST(GedcomDates, UnreadableDatesAreRefused) {
  const dtindex ix = mkdtindex();
  for (const char* v : {"",
                        "(about the time of the flood)",
                        "31 FEB 1900",
                        "32 JAN 1900",
                        "0 JAN 1900",
                        "1900s",
                        "2048",
                        "0",
                        "5 1900",
                        "JAN",
                        "Christmas 1900",
                        "BET AND 1900",
                        "@#DROMAN@ 5 JAN 1900",
                        "1750/5x",
                        "@#DFRENCH R@ 31 VEND 11",
                        "@#DFRENCH R@ 6 COMP 12",
                        "@#DHEBREW@ 30 TVT 5600",
                        "before",
                        "9 9 1841",
                        "November 9 10 1841",
                        "1 2 3 4",
                        "between 1800 and",
                        "9th 1841",
                        "-2000",
                        "1 JAN -50",
                        "1841-"}) {
    geddate d;
    EXPECT_FALSE(gedrddate(v, d, ix)) << v;
  }
}

}  // namespace
}  // namespace kinkit

/*
 * Feeds GEDCOM bytes in many character sets to the importer and checks the UTF-8 that comes out.
 * Two tests run a whole import and read back the first person's name and the warnings; the others
 * call geddecode or gedcsdetect directly, to see the replacement counts and the set found. The
 * cases sit in tables whose first text field is printed when a check fails. Bytes above 127 are
 * mostly written as hex escapes, so that they reach the decoder as they stand.
 */
#include "import/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "database/names_dates.h"
#include "import/importer_testing.h"

namespace kinkit {
namespace {

// Surrogates are not checked, so a lone one passes through and can serve as a faulty case.
std::string utf16(const std::u16string& s, bool be) {
  std::string b = be ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : s) {
    char hi = char(c >> 8), lo = char(c & 0xFF);
    // The braces build a string of exactly two chars, which keeps zero bytes: é (U+00E9) gives E9
    // 00 in little-endian order, and a C string would lose the 00.
    b += be ? std::string{hi, lo} : std::string{lo, hi};
  }
  return b;
}

TEST(Encoding, EveryCharacterSetGivesUtf8Names) {
  const std::string body = "0 @I1@ INDI\n1 NAME %G /du Marais/\n0 TRLR\n";
  // chr holds whole header lines with their line ends; an empty one leaves the file without CHAR,
  // which tests the UTF-8 default.
  auto file = [&](const char* chr, const std::string& given) {
    std::string s = "0 HEAD\n" + std::string(chr) + body;
    s.replace(s.find("%G"), 2, given);
    return s;
  };
  // A literal is split after an escape when a hex digit follows: "\xE9e" would be read as one
  // longer escape. ANSEL puts its marks before the letter, so E2 E8 a gives á followed by U+0308,
  // while q with a caron has no composed form and keeps U+030C.
  struct {
    const char* what;
    std::string raw;
    const char* name;
  } cases[] = {
      {"UTF-8", file("1 CHAR UTF-8\n", "Hélène"), "DU MARAIS,Hélène  "},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + file("1 CHAR UTF-8\n", "Hélène"),
       "DU MARAIS,Hélène  "},
      {"UTF-8 by default", file("", "Zoë"), "DU MARAIS,Zoë  "},
      {"UTF-16LE",
       utf16(u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Hélène /du Marais/\r\n0 TRLR\r\n",
             false),
       "DU MARAIS,Hélène  "},
      {"UTF-16BE", utf16(u"0 HEAD\n0 @I1@ INDI\n1 NAME \U0001F333Ana /du Marais/\n0 TRLR\n", true),
       "DU MARAIS,\U0001F333Ana  "},
      {"ASCII", file("1 CHAR ASCII\n", "Helen"), "DU MARAIS,Helen  "},
      // One of each family of single-byte sets.
      {"DOS 437", file("1 CHAR IBMPC\n", "Jos\x82 M\x81ller"), "DU MARAIS,José Müller "},
      {"DOS 850", file("1 CHAR CP850\n", "Bj\x9Brn"), "DU MARAIS,Bjørn  "},
      {"Windows", file("1 CHAR IBM WINDOWS\n", "H\xE9l\xE8ne\x80"), "DU MARAIS,Hélène€  "},
      {"Windows 1250", file("1 CHAR WINDOWS-1250\n", "\xA3ukasz Dvo\xF8\xE1k"),
       "DU MARAIS,Łukasz Dvořák "},
      {"ANSI of 1251", file("1 CHAR ANSI\n2 VERS 1251\n", "\xC8\xE2\xE0\xED"),
       "DU MARAIS,Иван  "},
      {"Mac Roman", file("1 CHAR MACINTOSH\n", "Jos\x8E M\x9Fller"), "DU MARAIS,José Müller "},
      {"ISO 8859-2", file("1 CHAR ISO-8859-2\n", "\xA3ucja \xB3\xF8"), "DU MARAIS,Łucja łř "},
      {"Latin-1 as its Windows superset", file("1 CHAR latin1\n", "Ren\xE9" "e\x93"),
       "DU MARAIS,Renée“  "},
      {"ANSEL composed", file("1 CHAR ANSEL\n", "H\xE2" "el\xE1" "ene"), "DU MARAIS,Hélène  "},
      {"ANSEL specials", file("1 CHAR ANSEL\n", "\xA1ukasz\xC7"), "DU MARAIS,Łukaszß  "},
      {"ANSEL two marks", file("1 CHAR ANSEL\n", "\xE2\xE8" "a\xE9q"),
       "DU MARAIS,\u00E1\u0308q\u030C  "},
  };
  for (const auto& c : cases) {
    import_fixture::imported im(c.raw);
    // Ends the test at the first failed import, as there would be no name to compare.
    ASSERT_EQ(im.err, "") << c.what;
    EXPECT_STREQ(getprnm(1), c.name) << c.what;
    // No warning may appear: the set must be recognised and no byte replaced, even where the name
    // happens to come out right.
    EXPECT_EQ(im.log.w.size(), 0u) << c.what << "\n" << im.warnings();
  }
}

// Bytes are counted one by one: the overlong C0 AF becomes À¯ and counts 2. In the ISO 8859-2 case
// only 80 is replaced, by the € of code page 1252, since B3 is ł in the set itself.
TEST(Encoding, FaultyBytesAreReplacedAndReported) {
  struct {
    const char* what;
    std::string raw;
    std::string txt;
    int nbad;
  } cases[] = {
      {"UTF-8 with a Windows byte", "0 HEAD\n1 CHAR UTF-8\n1 X Caf\xE9\n",
       "0 HEAD\n1 CHAR UTF-8\n1 X Café\n", 1},
      {"UTF-8 cut short", "0 HEAD\n1 X \xC3", "0 HEAD\n1 X Ã", 1},
      {"overlong UTF-8", "0 HEAD\n1 X \xC0\xAF", "0 HEAD\n1 X À¯", 2},
      {"ASCII with a high byte", "0 HEAD\n1 CHAR ASCII\n1 X \xE9", "0 HEAD\n1 CHAR ASCII\n1 X é",
       1},
      {"a byte ISO 8859-2 leaves to control codes", "0 HEAD\n1 CHAR ISO-8859-2\n1 X \x80\xB3",
       "0 HEAD\n1 CHAR ISO-8859-2\n1 X €ł", 1},
      {"a byte neither 1250 nor 1252 defines", "0 HEAD\n1 CHAR CP1250\n1 X \x81",
       "0 HEAD\n1 CHAR CP1250\n1 X \uFFFD", 1},
      {"undefined ANSEL byte", "0 HEAD\n1 CHAR ANSEL\n1 X \xFF", "0 HEAD\n1 CHAR ANSEL\n1 X \uFFFD",
       1},
      {"lone UTF-16 surrogate", utf16(u"0 HEAD\n1 X \xD800", false), "0 HEAD\n1 X \uFFFD", 1},
  };
  for (const auto& c : cases) {
    gedtext t = geddecode(c.raw);
    EXPECT_EQ(t.txt, c.txt) << c.what;
    EXPECT_EQ(t.nbad, c.nbad) << c.what;
    EXPECT_GE(t.badln, 2) << c.what;
  }
}

// The ANSI cases fix the order of precedence: VERS 1250 wins over LANG Russian, VERS 5.5 names no
// code page and leaves the choice to LANG Greek, and LANG may stand before CHAR.
TEST(Encoding, CharacterSetNamesAndCodePages) {
  struct {
    const char* head;
    gedcs cs;
    const char* cpname;  // "" when none
  } cases[] = {
      {"1 CHAR ibm_pc", gedcs::single, "CP437"},
      {"1 CHAR IBM DOS", gedcs::single, "CP437"},
      {"1 CHAR ms-dos", gedcs::single, "CP437"},
      {"1 CHAR IBM850", gedcs::single, "CP850"},
      {"1 CHAR Windows 1250", gedcs::single, "CP1250"},
      {"1 CHAR cp1257", gedcs::single, "CP1257"},
      {"1 CHAR iso 8859_15", gedcs::single, "ISO-8859-15"},
      {"1 CHAR Mac", gedcs::single, "MACINTOSH"},
      {"1 CHAR KOI8-R", gedcs::single, "KOI8-R"},
      {"1 CHAR ANSI", gedcs::single, "CP1252"},
      {"1 CHAR ANSI\n2 VERS Windows-1250\n1 LANG Russian", gedcs::single, "CP1250"},
      {"1 CHAR ANSI\n2 VERS 5.5\n1 LANG Greek", gedcs::single, "CP1253"},
      {"1 LANG Czech\n1 CHAR ANSI", gedcs::single, "CP1250"},
      {"1 CHAR IBM WINDOWS\n1 LANG pl-PL", gedcs::single, "CP1250"},
      {"1 CHAR ANSI\n1 LANG Serbo_Croa", gedcs::single, "CP1250"},
      {"1 CHAR ANSI\n1 LANG Ukrainian", gedcs::single, "CP1251"},
      {"1 CHAR ANSI\n1 LANG English", gedcs::single, "CP1252"},
      {"1 CHAR ANSI\n1 LANG Thai", gedcs::single, "CP874"},
      {"1 LANG Polish", gedcs::utf8, ""},  // LANG alone names no set
      {"1 CHAR Unicode", gedcs::utf8, ""},
      {"1 CHAR Ansel", gedcs::ansel, ""},
  };
  for (const auto& c : cases) {
    gedtext t;
    // The CHAR line in the INDI record must be ignored. If detection read past the next level-0
    // line, "1 LANG Polish" would give CP1251 instead of UTF-8.
    gedcsdetect("0 HEAD\n" + std::string(c.head) + "\n0 @I1@ INDI\n1 CHAR CP1251\n", t);
    EXPECT_EQ(t.cs, c.cs) << c.head;
    EXPECT_EQ(t.cpname, c.cpname) << c.head;
    EXPECT_FALSE(t.unknown) << c.head;
  }
  // Not single-byte, not ASCII below 128, or not a name of ours.
  for (const char* name :
       {"SHIFT_JIS", "UTF-16", "CP037", "ISO-8859-1//TRANSLIT", "../../lib/x", "FOO"}) {
    gedtext t;
    gedcsdetect("0 HEAD\n1 CHAR " + std::string(name) + "\n", t);
    EXPECT_EQ(t.cs, gedcs::utf8) << name;
    EXPECT_TRUE(t.unknown) << name;
    // The value is kept as written even when it is refused.
    EXPECT_EQ(t.declared, name);
  }
}

TEST(Encoding, AnUnknownSetIsReadAsUtf8WithCodePage1252ForTheBytesThatAreNot) {
  import_fixture::imported im(
      "0 HEAD\n1 CHAR FOO\n0 @I1@ INDI\n1 NAME Zoë Ren\xE9" "e /B\xFCrger/\n0 TRLR\n");
  ASSERT_EQ(im.err, "");
  EXPECT_STREQ(getprnm(1), "BÜRGER,Zoë Renée ");
  ASSERT_EQ(im.log.w.size(), 2u) << im.warnings();
  EXPECT_TRUE(im.warned("character set not known, read as UTF-8", 0));
  EXPECT_TRUE(im.warned("bytes not valid UTF-8 read as code page 1252", 4));
}

}  // namespace
}  // namespace kinkit

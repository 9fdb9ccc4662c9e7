#include "import/encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "database/names_dates.h"
#include "import/importer_testing.h"

namespace kinkit {
namespace {

std::string utf16(const std::u16string& s, bool be) {
  std::string b = be ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : s) {
    char hi = char(c >> 8), lo = char(c & 0xFF);
    b += be ? std::string{hi, lo} : std::string{lo, hi};
  }
  return b;
}

TEST(Encoding, EveryCharacterSetGivesUtf8Names) {
  const std::string body = "0 @I1@ INDI\n1 NAME %G /du Marais/\n0 TRLR\n";
  auto file = [&](const char* chr, const std::string& given) {
    std::string s = "0 HEAD\n" + std::string(chr) + body;
    s.replace(s.find("%G"), 2, given);
    return s;
  };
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
      {"ANSI", file("1 CHAR ANSI\n", "H\xE9l\xE8ne\x80"), "DU MARAIS,Hélène€  "},
      {"ANSEL composed", file("1 CHAR ANSEL\n", "H\xE2" "el\xE1" "ene"), "DU MARAIS,Hélène  "},
      {"ANSEL specials", file("1 CHAR ANSEL\n", "\xA1ukasz\xC7"), "DU MARAIS,Łukaszß  "},
      {"ANSEL two marks", file("1 CHAR ANSEL\n", "\xE2\xE8" "a\xE9q"),
       "DU MARAIS,\u00E1\u0308q\u030C  "},
  };
  for (const auto& c : cases) {
    import_fixture::imported im(c.raw);
    ASSERT_EQ(im.err, "") << c.what;
    EXPECT_STREQ(getprnm(1), c.name) << c.what;
    EXPECT_EQ(im.log.w.size(), 0u) << c.what << "\n" << im.warnings();
  }
}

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
  gedtext t = geddecode("0 HEAD\n1 CHAR MACINTOSH\n");
  EXPECT_TRUE(t.unknown);
  EXPECT_EQ(t.declared, "MACINTOSH");
}

}  // namespace
}  // namespace kinkit

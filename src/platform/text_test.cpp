#include "platform/text.h"

#include <gtest/gtest.h>

namespace kinkit {
namespace {

TEST(Text, CharactersAreUtf8SequencesOrSingleBytes) {
  struct {
    std::string s;
    std::size_t chars;
  } cases[] = {
      {"", 0},
      {"Miller", 6},
      {"M\xc3\xbcller", 6},          // ü
      {"M\x81ller", 6},              // code page 437 ü
      {"\xc3", 1},                   // a sequence cut short
      {"\xc3(", 2},                  // a lead byte without its continuation
      {"\xe2\x82\xac", 1},           // €
      {"\xf0\x9f\x98\x80x", 2},      // a 4-byte character
      {"\xc0\xaf", 2},               // overlong: two bytes
      {"\xed\xa0\x80", 3},           // a surrogate: three bytes
  };
  for (const auto& c : cases) EXPECT_EQ(text_chars(c.s), c.chars) << c.s;
}

TEST(Text, CutsAndPadsCountCharacters) {
  EXPECT_EQ(text_cut("M\xc3\xbcller", 2), "M\xc3\xbc");
  EXPECT_EQ(text_cut("ab", 5), "ab");
  EXPECT_EQ(text_padr("M\xc3\xbc", 4), "M\xc3\xbc  ");
  EXPECT_EQ(text_padl("M\xc3\xbc", 4), "  M\xc3\xbc");
  EXPECT_EQ(text_padr("long", 2), "long");
}

TEST(Text, CapitalsOfOneLetter) {
  struct {
    std::string in, out;
  } cases[] = {
      {"m\xc3\xbcller", "M\xc3\x9cLLER"},     // ü -> Ü
      {"jos\xc3\xa9", "JOS\xc3\x89"},         // é -> É
      {"stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"},  // ß stays
      {"\xc5\x82ukasz", "\xc5\x81UKASZ"},     // ł -> Ł
      {"\xc5\x99", "\xc5\x98"},               // ř -> Ř
      {"\xc5\xbe", "\xc5\xbd"},               // ž -> Ž
      {"\xd0\xb8\xd0\xb2", "\xd0\x98\xd0\x92"},  // Cyrillic
      {"m\x81ller", "M\x81LLER"},             // code page 437 byte left as it is
  };
  for (auto c : cases) {
    text_upper(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(Text, ScreenShowsOtherBytesAsCodePage437) {
  EXPECT_EQ(display_text("M\x81ller"), "M\xc3\xbcller");
  EXPECT_EQ(display_text("M\xc3\xbcller"), "M\xc3\xbcller");
  EXPECT_EQ(display_text("\xe1"), "\xc3\x9f");  // ß
}

}  // namespace
}  // namespace kinkit

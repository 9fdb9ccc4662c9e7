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

TEST(Text, WidthsCutsAndPadsCountColumns) {
  struct {
    std::string s;
    std::size_t cols;
    std::size_t cut3;  // bytes within 3 columns
  } cases[] = {
      {"Miller", 6, 3},
      {"M\xc3\xbcller", 6, 4},                 // ü
      {"Lefe\xcc\x80vre", 7, 3},               // e + combining grave: one column
      {"Le\xcc\x80" "fvre", 6, 5},             // a cut keeps the accent with its letter
      {"\xe7\x8e\x8b,\xe7\xa7\x80", 5, 4},        // 王,秀: wide letters 2
      {"\xef\xbc\xa1" "b", 3, 4},               // fullwidth A
      {"a\xe2\x80\x8b" "bc", 3, 6},             // zero-width space
      {"M\x81ller", 6, 3},                      // code page 437 byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_cols(c.s), c.cols) << c.s;
    EXPECT_EQ(text_bytes(c.s, 3), c.cut3) << c.s;
  }
  EXPECT_EQ(text_cut("\xe7\x8e\x8b\xe7\x8e\x8b", 3), "\xe7\x8e\x8b");  // a wide letter is never halved
  EXPECT_EQ(text_cut("ab", 5), "ab");
  EXPECT_EQ(text_padr("\xe7\x8e\x8b", 4), "\xe7\x8e\x8b  ");
  EXPECT_EQ(text_padl("M\xc3\xbc", 4), "  M\xc3\xbc");
  EXPECT_EQ(text_padr("long", 2), "long");
}

TEST(Text, NormalFormCAndSortKeys) {
  EXPECT_EQ(text_nfc("Lefe\xcc\x80vre"), "Lef\xc3\xa8vre");
  EXPECT_EQ(text_nfc("M\x81ller e\xcc\x81"), "M\x81ller \xc3\xa9");  // other bytes stay
  struct {
    std::string name, key;
  } keys[] = {
      {"SMITH,John", "SMITH,John"},
      {"H\xc3\x89" "BERT,Anne", "HEBERT,Anne"},
      {"\xc5\x81" "UKASZ", "LUKASZ"},
      {"\xc3\x98" "BERG", "OBERG"},
      {"\xc3\x86" "SIR", "AESIR"},
      {"STRA\xc3\x9f" "E", "STRASSE"},
      {"\xc7\x84OKI\xc4\x86", "DZOKIC"},
      {"\xd0\x9f\xd0\x95", "\xd0\x9f\xd0\x95"},  // not Latin: as it is
      {"\x90VE", "EVE"},                          // code page 437 E-acute
  };
  for (const auto& k : keys) EXPECT_EQ(text_sortkey(k.name), k.key) << k.name;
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
      {"\xc8\x99tefan\xc8\x99ti", "\xc8\x98TEFAN\xc8\x98TI"},  // ș -> Ș
      {"\xc7\x86oki\xc4\x87", "\xc7\x84OKI\xc4\x86"},      // ǆ -> Ǆ
      {"\xc5\x91", "\xc5\x90"},                              // ő -> Ő
      {"a\xe1\xba\xa1", "A\xe1\xba\xa0"},                      // ạ -> Ạ, 3 bytes
      {"\xc4\xb1", "I"},                                     // dotless i: a shorter capital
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

#include "graph/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pafbuild.h"

namespace kinkit {
namespace {

struct Names {
  pafbuild::tmpdir d;
  Names() {
    pafbuild::pafdb db;
    db.addindv("Rudd", "Wesley", 'M');          // 1
    db.addindv("Rudd", "Clara", 'F', "Mae");    // 2
    db.addindv("Harrow", "Clara", 'F', "Mae");  // 3
    db.addindv("Dvořák", "Hélène", 'F');        // 4
    db.addindv("O'Dell", "Shirley", 'F');       // 5
    db.addindv("Ashby-Crane", "Graham", 'M');   // 6
    db.addindv("Andr\x82", "Jos\x82", 'M');     // 7: code page 437 bytes
    db.addindv("", "", 'M');                    // 8: no name
    db.person(1).birth.evdate = pafbuild::mkdate(1931, 3, 4);
    db.person(1).death.evdate = pafbuild::mkdate(2004, 0, 0);
    db.person(2).birth.evdate = pafbuild::mkdate(1902, 1, 1);
    db.person(3).death.evdate = pafbuild::mkdate(1950, 1, 1);
    db.person(5).sname = 9999;  // no such name record
    db.write(d.path);
    pafbuild::openpaf(d.path);
  }
};

TEST(NameIndex, WordsMatchTheStartOfNamesInAnyOrder) {
  Names f;
  const struct {
    const char* q;
    std::vector<int16_t> rins;
  } cases[] = {
      {"rudd", {2, 1}},      // surname; by name
      {"wesley", {1}},       // given name
      {"wesley rudd", {1}},  // both orders
      {"Rudd, W", {1}},
      {"RUDD wes", {1}},
      {"clara", {3, 2}},  // several
      {"mae clara harrow", {3}},
      {"helene DVORAK", {4}},  // accents and case
      {"HÉLÈNE", {4}},
      {"he\xcc\x81le\xcc\x80ne", {4}},  // combining accents
      {"jose andre", {7}},
      {"crane", {6}},  // a word of a joined surname
      {"ashby graham", {6}},
      {"shirley", {5}},  // a missing surname record is no name
      {"o'dell", {}},
      {"rudd xavier", {}},  // none
      {"rudd rudd", {}},    // one word, one name
      {"wesley2", {}},      // a word with a digit
      {", ;", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(nmfind(c.q), c.rins) << c.q;
  EXPECT_EQ(nmcount(), 8u);
}

TEST(NameIndex, FoldingAndYears) {
  EXPECT_EQ(nmfold("ÀÉÎÕÜ Ýÿ ßæŁ Şţ Œ"), "aeiou yy ssael st oe");
  EXPECT_EQ(nmfold("Ελένη"), "ελενη");  // other scripts fold their case and marks too
  EXPECT_EQ(nmfold("ИВАНОВ"), nmfold("Иванов"));
  EXPECT_EQ(nmfold("Lefe\u0300vre"), nmfold("Lefèvre"));
  EXPECT_EQ(nmwords("O'Brien-Smith, J."), (std::vector<std::string>{"obrien", "smith", "j"}));
  Names f;
  EXPECT_EQ(nmyears(1), "1931-2004");
  EXPECT_EQ(nmyears(2), "1902-");
  EXPECT_EQ(nmyears(3), "-1950");
  EXPECT_EQ(nmyears(4), "");
  EXPECT_EQ(nmyears(99), "");
  EXPECT_EQ(nmdisp(1), "RUDD,Wesley");
}

}  // namespace
}  // namespace kinkit

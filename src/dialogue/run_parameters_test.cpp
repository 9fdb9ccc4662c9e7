#include "dialogue/run_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "graph/relatives.h"
#include "graph/loader.h"
#include "pafbuild.h"
#include "platform/platform.h"
#include "session.h"
#include "dialogue/prompts.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {
namespace {

bool onscreen(const std::string& s) {
  for (int r = 1; r <= 25; ++r)
    if (screen_row(r).find(s) != std::string::npos) return true;
  return false;
}

struct Fixture {
  pafbuild::tmpdir d;
  int16_t S;
  Fixture() {
    pafbuild::pafdb db;
    int16_t F = db.addindv("Stone", "Fred", 'M');
    int16_t m = db.addfam(F, 0);
    S = db.addindv("Stone", "Sam", 'M');
    db.addchild(m, S);
    db.write(d.path);
    pafbuild::openpaf(d.path);
  }
};

TEST(Getspecs, EmptyAnswersGiveTheDefaultsAndTheIndex) {
  Fixture f;
  start_dialogue("\n\n\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(getspecs(3, 1, 2), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(run_parameters.sbjrin, 1);
  EXPECT_EQ(graph.upmx, 3);
  EXPECT_EQ(graph.dwmx, 1);
  ASSERT_NE(graph.fsrl, nullptr);
  EXPECT_EQ(graph.fsrl->rin, 1);
  EXPECT_STREQ(nme(graph.fsrl), "STONE,Fred  ");
  ASSERT_EQ(graph.nsrtix['S' - 64], graph.fsrl);
  EXPECT_EQ(graph.fsrl->nxs, graph.fsrl->fsmrf->fsch);
}

TEST(Getspecs, TypeAheadAnswersTheQuestionsThatAreAsked) {
  Fixture f;
  start_dialogue(std::to_string(f.S) + " 2\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(getspecs(0, 3, 1), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(run_parameters.sbjrin, f.S);
  EXPECT_EQ(graph.upmx, 0);
  EXPECT_EQ(graph.dwmx, 2);
  EXPECT_TRUE(onscreen("ENTER starting rin"));
  EXPECT_FALSE(onscreen("generations"));
  EXPECT_EQ(graph.fsrl->nxr, nullptr);   // no ancestral generations: no parents
  EXPECT_EQ(graph.nsrtix['S' - 64], nullptr);
}

// Stone family, Rudd Wesley (4), Rudd Clara (5), Harrow Clara (6), and
// twenty Smiths (7 to 26) for a pick list of two pages.
struct Named : Fixture {
  Named() {
    pafbuild::pafdb db;
    int16_t F = db.addindv("Stone", "Fred", 'M');
    int16_t m = db.addfam(F, 0);
    db.addchild(m, db.addindv("Stone", "Sam", 'M'));
    db.addindv("Stone", "Sue", 'F');
    db.addindv("Rudd", "Wesley", 'M');
    db.addindv("Rudd", "Clara", 'F');
    db.addindv("Harrow", "Clara", 'F');
    for (int i = 0; i < 20; ++i) db.addindv("Smith", "Ann", 'F');
    db.write(d.path);
    pafbuild::openpaf(d.path);
  }
};

// getrin's answer to the line in (default 7), and the number pending after
// it (-1 none).
std::pair<int16_t, int16_t> answer(const char* in) {
  start_dialogue(in);
  const int16_t rin = getrin(7, "ENTER starting rin");
  int16_t v = -1;
  intk(&v);
  return {rin, v};
}

TEST(Getrin, NumbersAndNamesTypedAhead) {
  Named f;
  const struct {
    const char* in;
    int16_t rin;     // getrin's answer
    int16_t next;    // the number pending after it, or -1 none
    const char* msg; // the line above the prompt, or ""
  } cases[] = {
      {"4 2 1\n", 4, 2, ""},
      {"rudd wesley 2 1\n", 4, 2, ""},
      {"Wesley Rudd; clara harrow\n", 4, -1, ""},
      {"RUDD, W\n", 4, -1, ""},
      {"\n", 7, -1, ""},                         // no letter, no number: the default
      {"*\n", 7, -1, ""},
      {"99999 2\n3 1\n", 3, 1, "No person has record number 99999"},
      {"27\n3\n", 3, -1, "No person has record number 27"},
      {"-5\n3\n", 3, -1, "No person has record number -5"},
      {"0\n3\n", 3, -1, "No person has record number 0"},
      {"00099999999999\n3\n", 3, -1, "No person has record number 00099999999999"},
      {"rudd xavier 2\nwesley\n", 4, -1, "No person is named rudd xavier"},
      {"wesley2\n3\n", 3, -1, "No person is named wesley2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answer(c.in), std::make_pair(c.rin, c.next)) << c.in;
    EXPECT_EQ(screen_row(8).substr(9, std::string(c.msg).size() + 1), std::string(c.msg) + " ")
        << c.in;
  }
  // The second name after ";", from the same line.
  start_dialogue("wesley rudd; clara harrow 2\n");
  EXPECT_EQ(getrin(1, "ENTER first person"), 4);
  EXPECT_EQ(getrin(1, "ENTER second person"), 6);
  EXPECT_EQ(geti(9, "ENTER x"), 2);
}

// An apostrophe inside a name (O'Dell) does not open a literal that would
// take the rest of the line: what follows the name still answers.
TEST(Getrin, AnApostropheInANameKeepsWhatFollows) {
  pafbuild::tmpdir d;
  pafbuild::pafdb db;
  db.addindv("O'Dell", "Pat", 'M');
  db.addindv("Rudd", "Wesley", 'M');
  db.addindv("D'Arcy", "Ann", 'F');
  db.write(d.path);
  pafbuild::openpaf(d.path);
  const struct { const char* in; int16_t rin, next; } cases[] = {
      {"o'dell pat 2 1\n", 1, 2},
      {"pat o'dell 3\n", 1, 3},
      {"d'arcy\n", 3, -1},
      {"'rudd' 2\n", 2, 2},  // a literal that is not inside a word
  };
  for (const auto& c : cases) EXPECT_EQ(answer(c.in), std::make_pair(c.rin, c.next)) << c.in;
  start_dialogue("o'dell; d'arcy ann 2\n");
  EXPECT_EQ(getrin(7, "ENTER first person"), 1);
  EXPECT_EQ(getrin(7, "ENTER second person"), 3);
  EXPECT_EQ(geti(9, "ENTER x"), 2);
}

TEST(Getrin, SeveralNamedArePickedFromAList) {
  Named f;
  // The answer to the list comes on a line of its own; the numbers typed
  // after the name answer the questions that follow.
  start_dialogue("clara 2 1\n2\n");
  EXPECT_EQ(getrin(1, "ENTER starting rin"), 5);
  EXPECT_EQ(screen_row(2).substr(4, 26), "2 persons are named clara ");
  EXPECT_EQ(screen_row(4).substr(4, 20), "1. HARROW,Clara (6) ");
  EXPECT_EQ(screen_row(5).substr(4, 18), "2. RUDD,Clara (5) ");
  EXPECT_TRUE(onscreen("ENTER number of the person"));
  EXPECT_EQ(geti(9, "x"), 2);
  // Enter alone, 0 or a number not in the list: back to the prompt.
  for (const char* back : {"\n", "0\n", "3\n", "x\n"}) {
    start_dialogue(std::string("clara\n") + back + "wesley\n");
    EXPECT_EQ(getrin(1, "ENTER starting rin"), 4) << back;
  }
  // Twenty: two pages; a key shows the second.
  start_dialogue("smith\n 20\n");
  EXPECT_EQ(getrin(1, "ENTER starting rin"), 26);
  EXPECT_EQ(screen_row(4).substr(4, 20), "19. SMITH,Ann (25)  ");
  // s ends the list at the first page; a number from any page is taken.
  start_dialogue("smith\ns20\n");
  EXPECT_EQ(getrin(1, "ENTER starting rin"), 26);
  EXPECT_TRUE(onscreen("18. SMITH,Ann (24)"));
  EXPECT_FALSE(onscreen("19."));
  // The end of the input at the list gives the default.
  start_dialogue("clara\n");
  EXPECT_EQ(getrin(3, "ENTER starting rin"), 3);
}

}  // namespace
}  // namespace kinkit

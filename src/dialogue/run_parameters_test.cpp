#include "dialogue/run_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "graph/relatives.h"
#include "graph/loader.h"
#include "pafbuild.h"
#include "platform/platform.h"
#include "session.h"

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
  EXPECT_EQ(sbjrin, 1);
  EXPECT_EQ(upmx, 3);
  EXPECT_EQ(dwmx, 1);
  ASSERT_NE(fsrl, nullptr);
  EXPECT_EQ(fsrl->rin, 1);
  EXPECT_STREQ(fsrl->nme, "STONE,Fred  ");
  ASSERT_EQ(nsrtix['S' - 64], fsrl);
  EXPECT_EQ(fsrl->nxs, fsrl->fsmrf->fsch);
}

TEST(Getspecs, TypeAheadAnswersTheQuestionsThatAreAsked) {
  Fixture f;
  start_dialogue(std::to_string(f.S) + " 2\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(getspecs(0, 3, 1), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(sbjrin, f.S);
  EXPECT_EQ(upmx, 0);
  EXPECT_EQ(dwmx, 2);
  EXPECT_TRUE(onscreen("ENTER starting rin"));
  EXPECT_FALSE(onscreen("generations"));
  EXPECT_EQ(fsrl->nxr, nullptr);   // no ancestral generations: no parents
  EXPECT_EQ(nsrtix['S' - 64], nullptr);
}

}  // namespace
}  // namespace kinkit

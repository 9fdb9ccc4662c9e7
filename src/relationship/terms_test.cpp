#include "relationship/terms.h"

#include <gtest/gtest.h>

#include <string>

namespace kinkit {
namespace {

struct Case {
  int gu, gd, sp;
  char sex;      // the relative's sex
  char tsex;     // the tie's sex (spouses)
  const char* term;
  char gndr;     // the term's sex; '?' = the sex of the term named before
  int mthr = 0;
};

const Case cases[] = {
    {0, 0, 0, 'M', 0, "self", '?'},
    {0, 0, -2, 'F', 0, "spouse", '?'},
    {1, 0, 7, 'M', 0, "father", 'M'},
    {1, 0, -7, 'F', 0, "mother", 'F', 1},
    {2, 0, 7, 'M', 0, "grand father", 'M'},
    {3, 0, 7, 'F', 0, "great grand mother", 'F'},
    {4, 0, 7, 'M', 0, "2great grand father", 'M'},
    {5, 0, 7, 'F', 0, "3great grand mother", 'F'},
    {12, 0, 7, 'M', 0, "10great grand father", 'M'},
    {0, 1, 0, 'M', 0, "son", 'M'},
    {0, 2, 0, 'F', 0, "grand daughther", 'F'},
    {0, 3, 0, 'M', 0, "great grand son", 'M'},
    {0, 4, 0, 'F', 0, "2great grand daughther", 'F'},
    {0, 4, 0, 'M', 0, "2great grand son", 'M'},
    {1, 1, 0, 'M', 0, "brother", 'M'},
    {1, 1, 0, 'F', 0, "sister", 'F'},
    {2, 1, 0, 'M', 0, "uncle", 'M'},
    {3, 1, 0, 'F', 0, "grand aunt", 'F'},
    {4, 1, 0, 'M', 0, "great grand uncle", 'M'},
    {5, 1, 0, 'F', 0, "2great grand aunt", 'F'},
    {1, 2, 0, 'M', 0, "nephrew", 'M'},
    {1, 3, 0, 'F', 0, "niece", 'F'},
    {1, 3, 0, 'M', 0, "nephrew", 'M'},
    {2, 2, 0, 'M', 0, "1 cousin", ' '},
    {3, 3, 0, 'F', 0, "2 cousin", ' '},
    {2, 3, 0, 'M', 0, "1 cousin 1 removed", ' '},
    {3, 2, 0, 'F', 0, "1 cousin 1 removed", ' '},
    {4, 2, 0, 'M', 0, "1 cousin 2 removed", ' '},
    {2, 4, 0, 'F', 0, "1 cousin 2 removed", ' '},
    {3, 5, 0, 'M', 0, "2 cousin 2 removed", ' '},
    {1, 0, -2, 'F', 0, "step mother", 'F'},
    {2, 0, -2, 'M', 0, "step grand father", 'M'},
    {3, 0, -2, 'F', 0, "step great grand mother", 'F'},
    {1, 1, -2, 'F', 'M', "spouse:brother", 'F'},
    {0, 1, -2, 'M', 'F', "spouse:daughther", 'M'},
    {0, 2, -2, 'F', 'M', "spouse:grand son", 'F'},
    {1, 2, -2, 'M', 'F', "spouse:niece", 'M'},
    {2, 1, -2, 'F', 'M', "spouse:uncle", 'F'},
    {2, 2, -2, 'F', 'M', "spouse:1 cousin", ' '},
    // Sex codes other than M and F take the female word and pass through.
    {1, 1, 0, 'X', 0, "sister", 'X'},
    {1, 1, -2, 'M', 'X', "spouse:sister", 'M'},
    {1, 1, -2, 'M', ' ', "spouse:sister", ' '},
    // The mother of marriage 2 with the father on file is a parent.
    {1, 0, -2, 'F', 0, "mother", 'F', 1},
    {2, 0, -2, 'F', 0, "grand mother", 'F', 1},
    // Deep and far terms are held whole.
    {0, 32767, -2, 'M', 'F', "spouse:32765great grand daughther", 'M'},
    {32767, 2, -2, 'F', 'M', "spouse:1 cousin 32765 removed", ' '},
    {-32768, 32767, -2, 'F', 'M', "spouse:-32769 cousin 65535 removed", ' '},
};

// Twice over: the second pass takes every term from the table the first made.
TEST(Dtmrl, WorkedExamples) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      reltyp tie;
      tie.sex = c.tsex;
      tie.gu = static_cast<int16_t>(c.gu);
      tie.gd = static_cast<int16_t>(c.gd);
      reltyp r;
      r.gu = static_cast<int16_t>(c.gu);
      r.gd = static_cast<int16_t>(c.gd);
      r.sp = static_cast<int16_t>(c.sp);
      r.mthr = static_cast<int16_t>(c.mthr);
      r.sex = c.sex;
      r.tie = c.sp == -2 ? &tie : nullptr;
      trmst().relgndr = '#';
      const rlterm t = dtmrl(&r);
      std::string at = std::to_string(pass) + ": " + std::to_string(c.gu) + "," +
                       std::to_string(c.gd) + "," + std::to_string(c.sp) + " " + c.sex;
      EXPECT_STREQ(t.tx, c.term) << at;
      EXPECT_EQ(t.sex, c.gndr == '?' ? '#' : c.gndr) << at;
      EXPECT_EQ(trmst().relgndr, t.sex) << at;   // what the next "self" or "spouse" takes
    }
  }
}

}  // namespace
}  // namespace kinkit

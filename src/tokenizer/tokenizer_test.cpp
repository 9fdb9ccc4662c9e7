/*
 * Pins down how lines are split and how the takers move through the queue. Each test feeds text
 * through input_use_string, has rdandpr read it and compares the tokens or the numbers taken. The
 * fixture rebuilds the class table and empties the queue first, because the tokenizer keeps its
 * state in one global that outlives a test.
 */
#include "tokenizer/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace kinkit {
namespace {

class Tokenizer : public ::testing::Test {
 protected:
  void SetUp() override {
    izchclss();
    // With ntk at -1 and itk at 0 the next token lies past the last, as before any line was read.
    tokens.ntk = -1;
    tokens.itk = 0;
  }

  // Reads `text` as input and returns the first line's tokens.
  std::vector<std::pair<tknty, std::string>> tokens_of(const std::string& text) {
    input_use_string(text);
    EXPECT_EQ(rdandpr(), 1);
    std::vector<std::pair<tknty, std::string>> v;
    // Runs through ntk itself, so the end-of-line token is in the result and each expected list
    // must finish with it.
    for (int t = 0; t <= tokens.ntk; ++t) {
      char s[linesz];
      gettk(static_cast<int16_t>(t), s);
      v.emplace_back(static_cast<tknty>(tokens.tk[t].ty), s);
    }
    return v;
  }
};

TEST_F(Tokenizer, LinesGiveTheirTokens) {
  using T = std::vector<std::pair<tknty, std::string>>;
  // The table fixes the borders between tokens. A quote ends a word, so "don't stop" becomes don
  // and an open literal that runs to the end of the line. Double quotes have no class of their
  // own, and a two-byte UTF-8 letter gives two unknown tokens. The carriage return in "9 x\r"
  // would be an unknown token as well, so it has to be gone before the split.
  const std::pair<std::string, T> cases[] = {
      {"", {{tkeol, ""}}},
      {"     ", {{tkeol, ""}}},
      {"Smith", {{tkfv, "Smith"}, {tkeol, ""}}},
      {"smith _x1", {{tkbv, "smith"}, {tkbv, "_x1"}, {tkeol, ""}}},
      {"abc_Def9", {{tkbv, "abc_Def9"}, {tkeol, ""}}},
      {"007", {{tknb, "007"}, {tkeol, ""}}},
      {"3rd", {{tknb, "3"}, {tkbv, "rd"}, {tkeol, ""}}},
      {"-5", {{tkdm, "-"}, {tknb, "5"}, {tkeol, ""}}},
      {"a:-b", {{tkbv, "a"}, {tkdm, ":-"}, {tkbv, "b"}, {tkeol, ""}}},
      {"x:y", {{tkbv, "x"}, {tkdm, ":"}, {tkbv, "y"}, {tkeol, ""}}},
      {"x<=>y", {{tkbv, "x"}, {tkdm, "<="}, {tkdm, ">"}, {tkbv, "y"}, {tkeol, ""}}},
      {"==<<<", {{tkdm, "=="}, {tkdm, "<<"}, {tkdm, "<"}, {tkeol, ""}}},
      {"(3)", {{tkdm, "("}, {tknb, "3"}, {tkdm, ")"}, {tkeol, ""}}},
      {"+-*/", {{tkdm, "+"}, {tkdm, "-"}, {tkdm, "*"}, {tkdm, "/"}, {tkeol, ""}}},
      {"'John Smith'", {{tklt, "John Smith"}, {tkeol, ""}}},
      {"''", {{tklt, ""}, {tkeol, ""}}},
      {"Ab'cd'e", {{tkfv, "Ab"}, {tklt, "cd"}, {tkbv, "e"}, {tkeol, ""}}},
      {"don't stop", {{tkbv, "don"}, {tklt, "t stop"}, {tkeol, ""}}},
      {"a\tb", {{tkbv, "a"}, {tknstn, "\t"}, {tkbv, "b"}, {tkeol, ""}}},
      {"\"q\"!", {{tknstn, "\""}, {tkbv, "q"}, {tknstn, "\""}, {tknstn, "!"}, {tkeol, ""}}},
      {"\xc3\xa9", {{tknstn, "\xc3"}, {tknstn, "\xa9"}, {tkeol, ""}}},
      {"9 x\r", {{tknb, "9"}, {tkbv, "x"}, {tkeol, ""}}},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(tokens_of(text + "\n"), want) << "line: " << text;
    // A newly read line is taken from its first token, wherever the last one was left.
    EXPECT_EQ(tokens.itk, 0);
  }
}

TEST_F(Tokenizer, EndOfLineTokenStandsAtTheTerminator) {
  // "ab" fills 0 and 1 and the blanks 2 and 3, so the 7 is at index 4 and the terminator at 5.
  tokens_of("ab  7\n");
  ASSERT_EQ(tokens.ntk, 2);
  EXPECT_EQ(tokens.tk[1].bg, 4);
  EXPECT_EQ(tokens.tk[2].ty, tkeol);
  EXPECT_EQ(tokens.tk[2].bg, 5);
  EXPECT_EQ(tokens.tk[2].lg, 0);
}

// Values from 32768 to 65535 come out negative and 65536 starts again at 0. Leading zeros change
// nothing, however many the line holds.
TEST_F(Tokenizer, IntkKeepsTheLow16Bits) {
  const std::pair<const char*, int16_t> cases[] = {
      {"007", 7},           {"65536", 0},    {"65535", -1}, {"32768", -32768},
      {"65537", 1},         {"32767", 32767}, {"123456789012", 6676},
      {"000000000000000000000000000000000000000000000000000000000000000000000000000042", 42},
  };
  for (const auto& [text, want] : cases) {
    input_use_string(std::string(text) + "\n");
    ASSERT_EQ(rdandpr(), 1);
    int16_t j = 99;
    EXPECT_EQ(intk(&j), 1) << text;
    EXPECT_EQ(j, want) << text;
    EXPECT_EQ(tokens.itk, 1);
  }
}

// The failed attempts come first and must leave both itk and j alone; the same tokens are then
// taken in order. tkv needs the exact text, so a prefix, a longer word and a different case are
// all refused.
TEST_F(Tokenizer, MatchersConsumeOnlyOnSuccess) {
  input_use_string("on Smith 12\n");
  ASSERT_EQ(rdandpr(), 1);
  char v[linesz];
  int16_t j = 5;
  EXPECT_EQ(intk(&j), 0);
  EXPECT_EQ(j, 5);
  EXPECT_EQ(tkt(tkfv, v), 0);
  EXPECT_EQ(tkv("o"), 0);
  EXPECT_EQ(tkv("On"), 0);
  EXPECT_EQ(tkv("onx"), 0);
  EXPECT_EQ(tokens.itk, 0);
  EXPECT_EQ(tkv("on"), 1);
  EXPECT_EQ(tkv("smith"), 0);
  EXPECT_EQ(tkt(tkfv, v), 1);
  EXPECT_STREQ(v, "Smith");
  EXPECT_EQ(intk(&j), 1);
  EXPECT_EQ(j, 12);
  // Only the end-of-line token is left: nothing more matches.
  EXPECT_EQ(tokens.itk, tokens.ntk);
  EXPECT_EQ(tkt(tknb, v), 0);
  EXPECT_EQ(tokens.itk, tokens.ntk);
}

TEST_F(Tokenizer, NothingMatchesPastTheQueue) {
  // Before any line, and after pending tokens were discarded past the end.
  int16_t j = 3;
  EXPECT_EQ(intk(&j), 0);
  input_use_string("5 6\n");
  ASSERT_EQ(rdandpr(), 1);
  // One past the end-of-line token. tkv("") would match that token by its zero length, but here it
  // has nothing to compare with.
  tokens.itk = static_cast<int16_t>(tokens.ntk + 1);
  EXPECT_EQ(intk(&j), 0);
  EXPECT_EQ(tkv(""), 0);
  EXPECT_EQ(j, 3);
}

// itk is moved to 1 beforehand so that a reset to 0 by the failed read would show.
TEST_F(Tokenizer, EndOfInputChangesNothing) {
  input_use_string("4 x");  // the last line may lack its newline
  ASSERT_EQ(rdandpr(), 1);
  ASSERT_EQ(tokens.ntk, 2);
  tokens.itk = 1;
  EXPECT_EQ(rdandpr(), 0);
  EXPECT_EQ(tokens.ntk, 2);
  EXPECT_EQ(tokens.itk, 1);
  EXPECT_EQ(rdandpr(), 0);
}

TEST_F(Tokenizer, LongLinesAreCutAt79AndTheRestDropped) {
  // The longest line with a token for every character, the fullest queue that one line can give.
  std::string longest(79, '(');
  input_use_string(longest + "\n" + std::string(79, 'a') + "bcdef 12\n7\n");
  ASSERT_EQ(rdandpr(), 1);
  EXPECT_EQ(tokens.ntk, 79);  // 79 one-character tokens and the end of line
  EXPECT_EQ(tokens.tk[79].ty, tkeol);
  // The 79 letters fill the line; "bcdef 12" must not turn up as a line of its own, so the next
  // read gives 7.
  ASSERT_EQ(rdandpr(), 1);
  ASSERT_EQ(tokens.ntk, 1);
  EXPECT_EQ(tokens.tk[0].lg, 79);
  EXPECT_EQ(std::string(tokens.line), std::string(79, 'a'));
  ASSERT_EQ(rdandpr(), 1);
  int16_t j = 0;
  EXPECT_EQ(intk(&j), 1);
  EXPECT_EQ(j, 7);
}

TEST_F(Tokenizer, ClassTable) {
  EXPECT_EQ(tokens.chclss[static_cast<unsigned char>('_')], lwaccl);
  EXPECT_EQ(tokens.chclss[static_cast<unsigned char>('\'')], qtmccl);
  EXPECT_EQ(tokens.chclss[static_cast<unsigned char>(';')], dlmccl);
  EXPECT_EQ(tokens.chclss[static_cast<unsigned char>('=')], ropccl);
  EXPECT_EQ(tokens.chclss[static_cast<unsigned char>('*')], aopccl);
  // Tab and the remaining ASCII signs get no class. The loop variable is unsigned because it
  // indexes the table.
  for (unsigned char c : std::string("\t\"!#$%&?@\\^`~\x7f"))
    EXPECT_EQ(tokens.chclss[c], uknccl) << int(c);
  for (int c = 128; c < 256; ++c) EXPECT_EQ(tokens.chclss[c], uknccl) << c;
}

}  // namespace
}  // namespace kinkit

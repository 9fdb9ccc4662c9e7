/*
 * Checks the number and string formatters against the C library's printf family, which supplies
 * the expected text at run time, first for single fields, then for whole lines written to a stream
 * held in memory.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kinkit {
namespace {

TEST(Format, FieldsAsPrintfWritesThem) {
  const struct { long v; int w; } ints[] = {{0, 0}, {7, 0}, {-7, 0}, {12345, 6}, {-12345, 6},
                                            {1234567, 6}, {-5, 2}, {LONG_MIN, 0}, {LONG_MAX, 25}};
  for (const auto& c : ints) {
    char want[64];
    std::snprintf(want, sizeof want, "%*ld", c.w, c.v);
    // The leading x shows that fmtint appends and keeps what the string already held.
    std::string s = "x";
    fmtint(s, c.v, c.w);
    EXPECT_EQ(s, std::string("x") + want) << c.v << " in " << c.w;
  }
  // A negative width pads on the right, and a width of 4 leaves the nine bytes of SMITH,Ann uncut.
  const struct { const char* t; int w; } strs[] = {
      {"", 0}, {"", -3}, {"", 3}, {"SMITH,Ann", -25}, {"SMITH,Ann", 25}, {"SMITH,Ann", -4},
      {"SMITH,Ann", 4}, {"\xc3\x89MILE", -8}};   // bytes, not characters, as printf counts
  for (const auto& c : strs) {
    char want[64];
    std::snprintf(want, sizeof want, "%*s", c.w, c.t);
    std::string s;
    fmtstr(s, c.t, c.w);
    EXPECT_EQ(s, want) << c.t << " in " << c.w;
  }
}

TEST(Format, LineOfPartsAsFprintfWritesIt) {
  char* got = nullptr;
  size_t gl = 0;
  std::FILE* f = open_memstream(&got, &gl);
  ASSERT_TRUE(f);
  std::string nm = "SMITH,Ann";
  fmtcat(f, "  ", nm, '(', fmtd{-42}, ")", fmtd{7, 6}, "\n");
  fmtcat(f);
  // Lines longer than the room fmtcat builds them in, parts across its end.
  const std::string a(250, 'a'), b(300, 'b');
  fmtcat(f, a, fmtd{12345, 9}, b, '\n', a, 'c', a, '\n');
  // Closing flushes the stream and settles got and gl; the buffer itself lasts until the free
  // below.
  std::fclose(f);
  char want[64];
  std::snprintf(want, sizeof want, "%s%s(%d%s%6d\n", "  ", nm.c_str(), -42, ")", 7);
  EXPECT_EQ(std::string(got, gl), want + a + "    12345" + b + '\n' + a + 'c' + a + '\n');
  std::free(got);
}

}  // namespace
}  // namespace kinkit

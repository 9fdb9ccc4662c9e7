#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/platform.h"

namespace kinkit {
namespace {

std::string at(int col, int row, std::size_t n) {
  return screen_row(row).substr(static_cast<std::size_t>(col - 1), n);
}

TEST(Console, WindowPositionsClearsAndColours) {
  console_use_memory();
  textmode(3);
  textbackground(4);
  textcolor(14);
  window(1, 11, 80, 13);
  clrscr();
  gotoxy(10, 2);
  EXPECT_EQ(wherex(), 10);
  EXPECT_EQ(wherey(), 2);
  EXPECT_EQ(cursor_row(), 12);
  EXPECT_EQ(cprintf("win %d", 7), 5);
  EXPECT_EQ(at(10, 12, 6), "win 7 ");
  EXPECT_EQ(screen_fg(10, 12), 14);
  EXPECT_EQ(screen_bg(10, 12), 4);
  EXPECT_EQ(screen_bg(1, 11), 4);
  EXPECT_EQ(screen_bg(80, 13), 4);
  EXPECT_EQ(screen_bg(1, 10), 0);  // outside the window
  EXPECT_EQ(screen_bg(1, 14), 0);
  // Out-of-window positions are ignored.
  gotoxy(1, 4);
  EXPECT_EQ(cursor_row(), 12);
  // Clear to the end of the line, from the cursor on, in the window colours.
  window(1, 1, 80, 25);
  gotoxy(12, 12);
  textbackground(1);
  clreol();
  EXPECT_EQ(at(10, 12, 6), "wi    ");
  EXPECT_EQ(screen_bg(11, 12), 4);
  EXPECT_EQ(screen_bg(12, 12), 1);
  EXPECT_EQ(screen_bg(80, 12), 1);
  EXPECT_EQ(cursor_col(), 12);
  // A text mode clears the whole screen and resets window and colours.
  textmode(2);
  EXPECT_EQ(screen_row(12), std::string(80, ' '));
  EXPECT_EQ(screen_bg(12, 12), 0);
  EXPECT_EQ(screen_fg(12, 12), 7);
  EXPECT_EQ(cursor_col(), 1);
  EXPECT_EQ(cursor_row(), 1);
}

TEST(Console, OutputWrapsAndScrollsInsideTheWindow) {
  console_use_memory();
  window(11, 21, 20, 22);  // 10 columns, 2 rows
  clrscr();
  cprintf("0123456789abcdefghij");
  // The second row filled, the window scrolled once.
  EXPECT_EQ(at(11, 21, 10), "abcdefghij");
  EXPECT_EQ(at(11, 22, 10), std::string(10, ' '));
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 2);
  // A line feed keeps the column; any other control, a C1 one too, is a blank.
  gotoxy(4, 1);
  cprintf("X\nY\rZ\b\xc2\x9b");
  EXPECT_EQ(at(11, 21, 10), "abcXefghij");
  EXPECT_EQ(at(11, 22, 10), "    Y Z   ");
  EXPECT_EQ(wherex(), 10);
  EXPECT_EQ(screen_row(20), std::string(80, ' '));
  EXPECT_EQ(at(1, 21, 10), std::string(10, ' '));
}

TEST(Console, PlainBackEndWritesTextInOrderWithANewLinePerRow) {
  testing::internal::CaptureStdout();
  console_open();  // standard output is not a terminal here
  textmode(3);
  gotoxy(20, 10);
  cprintf("one ");
  gotoxy(20, 11);
  cprintf("two");
  gotoxy(40, 11);
  cprintf("2\033[1m\n");  // no control character gets through
  gotoxy(5, 21);
  cprintf("x");
  console_restore();
  std::string out = testing::internal::GetCapturedStdout();
  console_use_memory();
  EXPECT_EQ(out, "one \ntwo2 [1m\nx\n");
}

TEST(Console, PlainBackEndStartsANewLineAfterOtherOutputLeftOneOpen) {
  testing::internal::CaptureStdout();
  console_open();
  textmode(3);
  gotoxy(20, 19);
  cprintf("ENTER SELECTION:  ");
  std::printf("Loading relatives of X\n");
  gotoxy(20, 10);
  cprintf("menu");
  std::printf("Enter r to repeat");
  gotoxy(20, 10);
  cprintf("m2");
  std::printf("%s", "");
  // Prompts on cleared screens at the same place, with no line read between.
  clrscr();
  gotoxy(10, 10);
  cprintf("p1 ");
  clrscr();
  gotoxy(10, 10);
  cprintf("p2 ");
  clrscr();
  std::printf("text\n");
  console_restore();
  std::string out = testing::internal::GetCapturedStdout();
  console_use_memory();
  EXPECT_EQ(out, "ENTER SELECTION:  Loading relatives of X\nmenuEnter r to repeat\nm2\np1 \np2 \ntext\n");
}

TEST(Input, LinesAndKeysComeFromOneStreamInOrder) {
  console_use_memory();
  input_use_string("ab\r\nc" + std::string(100, 'd') + "\nsk\nlast");
  std::string s;
  ASSERT_TRUE(read_line(s));
  EXPECT_EQ(s, "ab");
  ASSERT_TRUE(read_line(s, 5));
  EXPECT_EQ(s, "cdddd");  // the rest of that line is dropped
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 's');
  wait_key();
  EXPECT_EQ(getch(), 'k');
  EXPECT_EQ(getch(), '\r');  // the newline is Enter
  EXPECT_FALSE(input_ended());
  ASSERT_TRUE(read_line(s));
  EXPECT_EQ(s, "last");
  EXPECT_FALSE(read_line(s));
  EXPECT_TRUE(input_ended());
  EXPECT_EQ(s, "");
  // At the end of input a key is Enter and one is always "pressed".
  EXPECT_TRUE(kbhit());
  wait_key();
  EXPECT_EQ(getch(), '\r');
  EXPECT_FALSE(read_line(s));
}

// A line cut to its room never keeps part of a UTF-8 character: a name
// typed at the end of a long line stays one a search can match.
TEST(Input, ACutLineKeepsWholeCharacters) {
  const struct { const char* line; const char* kept; } cases[] = {
      {"abc\xce\xbb\xce\xbb", "abc"},           // 2 bytes, 1 kept
      {"ab\xe4\xb8\xad\xe4\xb8\xad", "ab"},        // 3 bytes, 2 kept
      {"a\xf0\x9f\x99\x82xx", "a"},               // 4 bytes, 3 kept
      {"abcd\xce\xbb", "abcd"},                 // cut before a whole character
      {"abc\x81\x81\x81", "abc\x81"},           // no UTF-8: bytes kept as they are
      {"ab\xce\xbbx", "ab\xce\xbb"},             // the character fits
  };
  console_use_memory();
  for (const auto& c : cases) {
    input_use_string(std::string(c.line) + "\n");
    std::string s;
    ASSERT_TRUE(read_line(s, 4));
    EXPECT_EQ(s, c.kept) << c.line;
  }
}

TEST(Seed, EnvironmentReplacesTheClockSeed) {
  const std::pair<const char*, int> cases[] = {
      {"42", 42}, {"-7", -7}, {"0", 0}, {"x", 5}, {"", 5}, {"12x", 5}, {"99999999999", 5},
  };
  for (const auto& [value, want] : cases) {
    setenv("KINKIT_SEED", value, 1);
    EXPECT_EQ(startup_seed(5), want) << value;
  }
  unsetenv("KINKIT_SEED");
  EXPECT_EQ(startup_seed(5), 5);
  // The same seed, the same numbers, all in 0..32767.
  seed_random(-3);
  int a[20];
  for (int& v : a) {
    v = random15();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 32767);
  }
  seed_random(-3);
  for (int v : a) EXPECT_EQ(random15(), v);
}

TEST(Console, AUtf8CharacterTakesOneCell) {
  console_use_memory();
  window(1, 1, 80, 25);
  clrscr();
  gotoxy(1, 3);
  cprintf("%s|\xff|", "DU MARAIS,H\xc3\xa9l\xc3\xa8ne");
  EXPECT_EQ(screen_row(3).substr(0, 21), "DU MARAIS,H\xc3\xa9l\xc3\xa8ne|\xff|");
  EXPECT_EQ(wherex(), 20);  // 16 characters, a bar, a stray byte, a bar
}

// A wide letter takes two columns, a letter with a combining accent one; a
// wide letter that finds one column left at the right edge goes on to the
// next row.
TEST(Console, WideLettersTakeTwoColumns) {
  console_use_memory();
  window(1, 1, 80, 25);
  clrscr();
  gotoxy(1, 3);
  cprintf("%s|", "\xe7\x8e\x8b,\xe7\xa7\x80\xe8\x8b\xb1 Lefe\xcc\x80vre");
  EXPECT_EQ(wherex(), 17);  // 7 columns, a blank, 7 columns, a bar
  EXPECT_EQ(screen_row(3).substr(0, 21), "\xe7\x8e\x8b,\xe7\xa7\x80\xe8\x8b\xb1 Lefe\xcc\x80vre|");
  gotoxy(80, 4);
  cprintf("\xe7\x8e\x8b");
  EXPECT_EQ(wherey(), 5);
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(screen_row(5).substr(0, 3), "\xe7\x8e\x8b");
}

// Standard output on the screen: a byte that is not UTF-8 shows as its code
// page 437 letter, a UTF-8 character split between two writes stays whole,
// and no control character reaches the terminal as a command.
TEST(Console, ScreenTextShowsOtherBytesAsCodePage437) {
  testing::internal::CaptureStdout();
  console_open();
  std::fputs("M\x81ller \xc3", stdout);
  std::fflush(stdout);
  std::fputs("\xbc \033]0;x\a\x0e\x0f" "0\f\n", stdout);
  // Only the line end moves the cursor: CR, BS, VT, FF, BEL and the C1
  // controls (U+0080 to U+009F, CSI among them) are blanks; a tab stays.
  std::fputs("a\rb\bc\vd\te\xc2\x9b" "2J\xc2\x80\xc2\x9f\xc2\xa0\n", stdout);
  std::fputs("end \xc3", stdout);  // left open at the end
  console_restore();
  std::string out = testing::internal::GetCapturedStdout();
  console_use_memory();
  EXPECT_EQ(out, "M\xc3\xbcller \xc3\xbc  ]0;x   0 \na b c d\te 2J  \xc2\xa0\nend \xe2\x94\x9c");
}

}  // namespace
}  // namespace kinkit

// Our own layer in place of the PC text console, printer, clock, random
// generator and exit path. Console positions are column, row from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace kinkit {

// ---- exit path -------------------------------------------------------------
/// The one way out: restores the terminal, flushes every stream, exits.
[[noreturn]] void stop(int status);
/// Writes "Abnormal program termination" and stops with status 3.
[[noreturn]] void abnormal_stop();
/// Routine run by stop() before exiting (the console registers its restorer).
/// Routines run last registered first; one may throw to leave stop() without
/// exiting (the in-process fuzz targets do), skipping those registered before.
void on_stop(void (*fn)());

// ---- console ---------------------------------------------------------------
// Back ends: a terminal (ANSI sequences, termios), plain text when standard
// output is not a terminal, and an 80 x 25 memory grid for tests. Write
// other screen text with stdio to stdout: the console keeps the order and,
// on a terminal, moves its cursor with that text as the terminal does.
// '\n' in cprintf moves one row down in the same column; it is the only
// control that moves the cursor: every other one (C1 controls too) is shown
// as a blank, here and in the text written to stdout (where the tab stays).
// TERM=dumb gives plain lines; NO_COLOR (not empty) or TERM=dumb, no colours.

/// Picks terminal or plain from standard output (the first console call opens it otherwise).
void console_open();
/// Tests: the memory grid, cleared.
void console_use_memory();
/// The console writes plain lines: no cursor positioning (output not a terminal, or TERM=dumb).
bool console_plain();
/// The screen cleared in mode 2 (80-column monochrome) or 3 (80-column colour).
void textmode(int mode);
/// The text window, in screen positions; the cursor goes to its top left.
void window(int left, int top, int right, int bottom);
/// The text colour for what follows, 0..15.
void textcolor(int c);
/// The background colour for what follows, 0..7.
void textbackground(int c);
/// Clears the text window to the background.
void clrscr();
/// Clears to the end of the line in the window.
void clreol();
/// Moves the cursor, relative to the text window.
void gotoxy(int col, int row);
/// The cursor's column in the text window.
int wherex();
/// The cursor's row in the text window.
int wherey();
/// Writes formatted text at the cursor in the current colours; returns its bytes.
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// One key without echo; at end of input acts as Enter ('\r').
int getch();
/// A key is waiting (or input has ended); consumes nothing.
bool kbhit();
/// Waits until kbhit() would be true (no busy loop); consumes nothing.
void wait_key();
/// Standard input and standard output are both terminals (never for input from a text).
bool interactive();
/// "Hit any key": one raw key on a terminal, else one line (nothing at end of input).
void anykey();
/// Puts the terminal back as it was found (cooked mode, echo, default
/// colours) and ends an open plain line. Runs on every exit path.
void console_restore();
/// The error (errno) of the first write to standard output that failed, 0 when none did.
int stdout_error();
/// Text as the screen shows it: valid UTF-8 as it is, any other byte as its
/// code page 437 letter, and every control character (C1 too) a blank, so
/// that no text can move the cursor or send the terminal a command; with
/// lines, the line end and the tab are kept.
std::string screen_text(std::string_view s, bool lines);

// Memory back end inspection (tests).

/// The characters of a screen row (80 columns).
std::string screen_row(int row);
/// The text colour of a screen cell.
int screen_fg(int col, int row);
/// The background colour of a screen cell.
int screen_bg(int col, int row);
/// The cursor's screen column.
int cursor_col();
/// The cursor's screen row.
int cursor_row();

// ---- input -----------------------------------------------------------------
// Lines and single keys come from one stream, in order.

/// Reads a line without its newline (a CR before it is dropped too). Only the
/// first `max` characters are kept; the rest of that line is discarded.
/// False at end of input, and at every read after it.
bool read_line(std::string& line, std::size_t max = std::string::npos);
/// A read_line has reported the end of input.
bool input_ended();
/// Tests: input from a text.
void input_use_string(const std::string& text);

// ---- clock -----------------------------------------------------------------
/// Calendar time in seconds.
int64_t now_seconds();
/// The local date and time as "Www Mmm dd hh:mm:ss yyyy".
std::string local_datetime();
/// Fixes the clock at `seconds` for both routines above (tests, fuzzing),
/// read as UTC so the text does not depend on the zone; negative: the real clock.
void clock_set(int64_t seconds);
/// Waits n seconds; skipped when KINKIT_NOPAUSE=1.
void pause_seconds(int n);
/// Seconds of pause asked for so far, skipped ones included (tests).
int64_t pauses_asked();

// ---- random numbers ----------------------------------------------------------
/// Starts the sequence of random15.
void seed_random(int seed);
/// The seed to use: KINKIT_SEED when it holds an integer, else clock_seed.
int startup_seed(int clock_seed);
/// 0..32767; the same seed, the same run.
int random15();

}  // namespace kinkit

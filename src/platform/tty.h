// Between the console and the input halves of the platform layer: what the
// terminal needs restored and who restores it.
#pragma once

#include <string>

namespace kinkit {

/// The console's terminal back end draws on standard output (colours to reset on a signal).
void tty_set_drawing(bool on);
/// Standard input is a terminal (asked once).
bool stdin_is_tty();
/// Puts the saved terminal modes back; async-signal-safe.
void tty_restore_modes();
/// Catches the signals that end or suspend the program, so that the terminal
/// is restored before the default action.
void tty_catch_signals();
/// A line was read; `echoed` when the terminal showed it at the cursor.
void console_line_read(const std::string& text, bool echoed);

}  // namespace kinkit

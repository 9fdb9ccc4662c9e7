// The prompt functions and the task menu. A question is shown, and a line
// read, only when no answer to it is already pending in the token queue.
#pragma once

#include <cstdint>
#include <string>

namespace kinkit {

/// Lines of the task menu.
constexpr int16_t njobs = 10;
/// The lines of the task menu.
inline constexpr const char* jobs[njobs] = {
    "1.Prepare Descendant Worksheets",
    "2.List Descendants",
    "3.List Relatines Alphabetically",
    "4.Play Family Trivia",
    "5.Build word find puzzles",
    "6.Show how two persons are related",
    "7.List Ancestors",
    "8.Draw family charts",
    "9.Change printing specifications",
    "0.Exit",
};

/// The prompts' state.
struct prompts_state {
  std::string note;  ///< the line the next dspsel shows (dspnote)
};
/// The module's one state object.
extern prompts_state prompts;

/// Shows the first |nln| lines of pm from column 20, row 10, and for nln >= 0
/// "ENTER SELECTION:  " two rows below them; reads a line. 1 at once when an
/// answer is pending; else what rdandpr gives (0 at end of input).
int16_t dspsel(int16_t nln, const char* const* pm);
/// A line shown once, at column 5, row 8, by the next dspsel: above the menu
/// it draws, or on the screen as it stands when its answer is pending.
void dspnote(const std::string& s);
/// dspsel, then the pending number, or df (a pending word stays pending).
int16_t solint(int16_t nln, int16_t df, const char* const* pm);
/// The pending number, else asks "s default=df" and reads a line; a pending
/// word is dropped by that read.
int16_t geti(int16_t df, const char* s);
/// The task menu: the number answered, or -99.
int16_t getpms();

}  // namespace kinkit

// Task 4, the family trivia game: questions, answers and the score.
#pragma once

#include <cstdint>
#include <string>

#include "trivia/questions.h"

namespace kinkit {

/// Task 4: loads the relatives and plays until the user quits or wins.
void quiz();
/// Builds the next question into q and shows it; returns the number of its
/// right choice, 0 when no relative is left in play.
int16_t askgues(question& q);
/// Clears the text window and writes one of the four question forms for name at column x, row y.
void cmpgues(const std::string& name, int x, int y);
/// Reads the answers to question q on the screen, tg the right number:
/// 1..3 right on that try, 4 don't know, 5 three wrong answers, 0 quit.
int16_t chkans(const question& q, int16_t tg);

/// The score of one game.
struct qzscore {
  int32_t att = 0;   ///< points attempted
  int32_t won = 0;   ///< points won
};
/// Scores an answer with result n about the current entry of prpbs and lowers its weight.
void scrans(qzscore& sc, int16_t n);
/// Per cent won, to the nearest whole; 0 while nothing was attempted.
int32_t scrpct(const qzscore& sc);
/// Writes the score line on row 25.
void dspscr(const qzscore& sc);

}  // namespace kinkit

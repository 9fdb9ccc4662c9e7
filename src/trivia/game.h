// Task 4, the family trivia game: questions, answers and the score.
#pragma once

#include <cstdint>
#include <string>

namespace kinkit {

void quiz();
// Builds and shows the next question; 0 when no relative is left in play.
int16_t askgues();
void cmpgues(const std::string& name, int x, int y);
// Reads the answers to the question on the screen, tg the right number:
// 1..3 right on that try, 4 don't know, 5 three wrong answers, 0 quit.
int16_t chkans(int16_t tg);

// Scoring of one answer with result n about the current entry of prpbs.
struct qzscore {
  int32_t att = 0;   // points attempted
  int32_t won = 0;   // points won
};
void scrans(qzscore& sc, int16_t n);
int32_t scrpct(const qzscore& sc);   // per cent won, to the nearest whole
void dspscr(const qzscore& sc);      // the score line on row 25

}  // namespace kinkit

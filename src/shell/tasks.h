// The tasks that the task menu dispatches.
#pragma once

namespace kinkit {

void dspwks();    // 1: descendant worksheets
void dspdnds();   // 2: descendant list
void aphlsrls();  // 3: relatives alphabetically
void quiz();      // 4: family trivia
void wdfnd();     // 5: word-find puzzles
void dspancs();   // 7: ancestors, numbered
void drwchrt();   // 8: family charts
void getprsp();   // 9: output destination and print format
void dumprls();   // 11: dump of the loaded relatives

}  // namespace kinkit

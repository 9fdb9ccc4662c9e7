// A person's notes, read from the notes file and wrapped to the line.
#pragma once

#include <cstdint>
#include <string>

namespace kinkit {

// The note writer's state, set up afresh by every dspnts.
extern std::string ntln;   // waiting text, not yet printed
extern int ntrbc;          // read position in nterc
extern int ntecn;          // indent of the line: 3 continuation, 0 after a line start
extern int ntlmx;          // width for note text, in characters
extern int pgsp;           // the waiting text runs on into the next record

// The notes beginning at record fs, one line "pfx tl text" each, every line
// counted: 1 finished, 0 the reader stopped.
int dspnts(const char* pfx, const char* tl, uint16_t fs);
// Collects the next piece of the record from ntrbc; returns the position reached.
int gtntln();
// Prints one line of the waiting text: what is left waiting, or -1 when the
// reader stopped.
int ptntln(const char* pfx, const char* tl);
// Bytes of the waiting text that go on the next line.
int dlmpln();

}  // namespace kinkit

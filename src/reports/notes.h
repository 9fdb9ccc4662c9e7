// A person's notes, read from the notes file and wrapped to the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/zero_table.h"

namespace kinkit {

/// The note writer's state; all but the marks of met records are set up
/// afresh by every dspnts.
struct notes_state {
  std::string ntln;   ///< waiting text, not yet printed
  int ntrbc = 2;      ///< read position in nterc
  int ntecn = 3;      ///< indent of the line: 3 continuation, 0 after a line start
  int ntlmx = 80;     ///< width for note text, in characters
  int pgsp = 0;       ///< the waiting text runs on into the next record
  /// Note records met by the current dspnts, so that a chain that loops
  /// ends: a record is met when its mark is the call's number, ntid.
  zero_table<uint32_t> ntmk{65536};
  uint32_t ntid = 0;  ///< number of the current dspnts
};
/// The module's one state object.
extern notes_state notes;

/// The notes beginning at record fs, one line "pfx tl text" each, every line
/// counted: 1 finished, 0 the reader stopped.
int dspnts(const char* pfx, const char* tl, uint16_t fs);
/// Collects the next piece of the record from ntrbc; returns the position reached.
int gtntln();
/// Prints one line of the waiting text: what is left waiting, or -1 when the
/// reader stopped.
int ptntln(const char* pfx, const char* tl);
/// Bytes of the waiting text that go on the next line.
int dlmpln();

}  // namespace kinkit

// A person's notes, read from the notes file and wrapped to the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinkit {

/// The note writer's state, one per dspnts: the text being wrapped and the
/// note records met, so that a chain that loops ends.
struct notes_state {
  std::string ntln;   ///< waiting text, not yet printed
  int ntrbc = 2;      ///< read position in nterc
  int ntecn = 3;      ///< indent of the line: 3 continuation, 0 after a line start
  int ntlmx = 80;     ///< width for note text, in characters
  int pgsp = 0;       ///< the waiting text runs on into the next record
  uint16_t few[16] = {};   ///< the first records met, in the order met
  int nfew = 0;            ///< how many of few are met
  std::vector<bool> many;  ///< by record number, once more were met than few holds
};

/// The notes beginning at record fs, one line "pfx tl text" each, every line
/// counted: 1 finished, 0 the reader stopped.
int dspnts(const char* pfx, const char* tl, uint16_t fs);
/// Collects the next piece of the record from nt.ntrbc; returns the position reached.
int gtntln(notes_state& nt);
/// Prints one line of the waiting text: what is left waiting, or -1 when the
/// reader stopped.
int ptntln(notes_state& nt, const char* pfx, const char* tl);
/// Bytes of the waiting text that go on the next line.
int dlmpln(const notes_state& nt);

}  // namespace kinkit

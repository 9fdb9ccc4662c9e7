// Line writers of the reports: a person's name and record number, an event,
// the notes area of a worksheet, a text line, and the dump's diagnostic line.
// Each writes to output.otfp; pfx indents the level and tl labels the line. Only
// showev counts its line; the callers count for the others.
#pragma once

#include "database/records.h"
#include "graph/relatives.h"

namespace kinkit {

/// "NAME,Given(rin)" after pfx and tl, then sfx; without r, 18 blanks to fill in.
void dsprid(const char* pfx, const char* tl, const reltyp* r, const char* sfx);
/// Diagnostic line of the relatives dump; records are identified by their
/// load-order numbers (0: none).
void dmprid(const char* pfx, const char* tl, const reltyp* r);
/// Worksheet event: tl, the date or "dt" and blanks, the place or "pl:" and
/// blanks, then sfx. Returns the year of the date (0: none, or no event).
int16_t dspev(const char* pfx, const char* tl, const eventstr* e, const char* sfx);
/// List event "date,place": -1 nothing recorded (nothing written), 0 the
/// reader stopped, 1 written (one line counted).
int showev(const char* pfx, const char* tl, const eventstr* e, const char* sfx);
/// The notes area of a worksheet, n lines.
void dspnpd(const char* pfx, int n);
/// One line: pfx, tl, ed and a newline.
void dsptx(const char* pfx, const char* tl, const char* ed);

}  // namespace kinkit

// Relationship of a loaded relative to the starting person, in words.
#pragma once

#include "graph/relatives.h"

namespace kinkit {

// Every term fits in rlmx characters with its terminator, whatever the
// generation counts; callers' buffers hold at least that.
constexpr int rlmx = 50;
extern char rlship[rlmx];
extern char relgndr;   // 'M' male term, ' ' either sex, else female

void dtmrl(const reltyp* r, char* rlship);
void gnfmrl(const reltyp* r, char* rlship);
void gnsvrl(int lv, char sx, const char* mv, const char* fv, char* rln);
void gncnrl(int up, int dw, char* rln);

}  // namespace kinkit

// Relationship of a loaded relative to the starting person, in words.
#pragma once

#include "graph/relatives.h"

namespace kinkit {

/// Room for every term with its terminator, whatever the generation counts.
constexpr int rlmx = 50;

/// A relationship term and the sex of the person it names.
struct rlterm {
  char tx[rlmx] = {};   ///< the term, NUL-terminated
  char sex = 0;         ///< 'M' a male term, ' ' either sex, anything else female
};

/// The module's state: the sex of the term named last, which "self" and
/// "spouse" carry on (0 until the first term with a sex).
struct terms {
  char relgndr = 0;   ///< sex of the last term that had one
};
/// The module's one state object.
terms& trmst();

/// The term for loaded relative r; "self" and "spouse" take the sex of the term named before.
rlterm dtmrl(const reltyp* r);
/// Writes the blood-relative term for r's own gu, gd and sex into rlship; returns its sex.
char gnfmrl(const reltyp* r, char* rlship);
/// Writes a direct-line term of level lv (word mv for sex 'M', else fv) into rln; returns sx.
char gnsvrl(int lv, char sx, const char* mv, const char* fv, char* rln);
/// Writes the cousin term for generation counts up and dw into rln; returns ' '.
char gncnrl(int up, int dw, char* rln);

}  // namespace kinkit

// Relationship of a loaded relative to the starting person, in words.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "graph/relatives.h"

namespace kinkit {

/// Room for every term with its terminator, whatever the generation counts.
constexpr int rlmx = 50;

/// A relationship term and the sex of the person it names.
struct rlterm {
  char tx[rlmx] = {};   ///< the term, NUL-terminated
  char sex = 0;         ///< 'M' a male term, ' ' either sex, anything else female
};

/// A term made once for all the relatives that have the same inputs.
struct trment {
  std::string tx;     ///< the term
  char sex = 0;       ///< the sex it gives relgndr
  bool keep = false;  ///< "self" and "spouse": relgndr stays as it is
};

/// Terms keyed by kind and generations below this many up and down, for 'M'
/// and 'F', are found by index; the others by their whole key.
constexpr int trmgn = 32;

/// The module's state: the sex of the term named last, which "self" and
/// "spouse" carry on (0 until the first term with a sex), and the terms made.
struct terms {
  char relgndr = 0;   ///< sex of the last term that had one
  std::vector<trment> tms;                     ///< the terms made, by number
  std::vector<uint32_t> nrix;                  ///< 1 + term number by index key (0: not made)
  std::unordered_map<uint64_t, uint32_t> nrky; ///< term number by whole key
};
/// The module's one state object.
terms& trmst();

/// The term for loaded relative r; "self" and "spouse" take the sex of the term named before.
rlterm dtmrl(const reltyp* r);
/// The number of r's term, made at the first relative with its inputs.
uint32_t trmno(const reltyp* r);
/// Term number n, relgndr set as dtmrl sets it for a relative with that term.
const trment& usetrm(uint32_t n);
/// Writes the blood-relative term for r's own gu, gd and sex into rlship; returns its sex.
char gnfmrl(const reltyp* r, char* rlship);
/// Writes a direct-line term of level lv (word mv for sex 'M', else fv) into rln; returns sx.
char gnsvrl(int lv, char sx, const char* mv, const char* fv, char* rln);
/// Writes the cousin term for generation counts up and dw into rln; returns ' '.
char gncnrl(int up, int dw, char* rln);

}  // namespace kinkit

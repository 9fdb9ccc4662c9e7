// Run parameters of the tasks on relatives, and loading their relatives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinkit {

extern int16_t sbjrin;   // starting person

struct reltyp;
// Writes the starting person's entry under showinp (the shell sets it to the
// entry writer of the alphabetical list; null: nothing is written).
extern int (*ldentry)(const reltyp* r);

/// Asks a person by record number or by name (words up to the next number
/// or ";"), type-ahead aware, with a pick list when several are named; a
/// number that names no person or a name that matches none asks again.
/// Returns the record number, or df for an answer without letter or number.
int16_t getrin(int16_t df, const char* s);
/// Asks which of the persons h (several) is meant: its record number, 0 none.
int16_t pickrin(const std::vector<int16_t>& h, const std::string& q);

// Asks the parameters (dfup/dfdw 0: that question is not asked) and loads:
// ldrl 0 nothing, 1 the relatives, 2 also the name index. Returns 0 when the
// starting record names no person (nothing loaded, no report), else 1.
int getspecs(int16_t dfup, int16_t dfdw, int16_t ldrl);
// Empties the graph and loads the relatives of record i; 0 when i names no
// person in the individual file.
int ldindv(int16_t i);

}  // namespace kinkit

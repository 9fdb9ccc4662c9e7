// Run parameters of the tasks on relatives, and loading their relatives.
#pragma once

#include <cstdint>

namespace kinkit {

/// The run parameters kept from task to task (the limits are the loader's).
struct run_parameters_state {
  int16_t sbjrin = 0;  ///< starting person of the last task on relatives
};
/// The module's one state object.
extern run_parameters_state run_parameters;

/// Asks a person by record number or by name (words up to the next number
/// or ";"), type-ahead aware; when several are named, a pick list answered on
/// a line of its own. A number that names no person, or a name that names
/// none, asks again. The record number, or df for an answer without either.
int16_t getrin(int16_t df, const char* s);

/// Asks the parameters (dfup/dfdw 0: that question is not asked) and loads:
/// ldrl 0 nothing, 1 the relatives, 2 also the name index. Returns 0 when the
/// starting record names no person (nothing loaded, no report), else 1.
int getspecs(int16_t dfup, int16_t dfdw, int16_t ldrl);
/// 1 when i is a record of the individual file; else 0, and one line says so.
int vldrin(int16_t i);
/// Empties the graph and loads the relatives of record i, then pauses five
/// seconds; 0 when i names no person in the individual file (nothing loaded).
int ldindv(int16_t i);

}  // namespace kinkit

// kinkit-export: a database folder out as one GEDCOM file.
#pragma once

#include <cstdio>
#include <string>

#include "export/export.h"

namespace kinkit {

/// The options of one export.
struct expargs {
  std::string dir;  ///< the folder of kinkit.cfg ("" for the current one)
  std::string ged;  ///< the GEDCOM file, "-" for standard output
  int vers = 5;     ///< 5 for GEDCOM 5.5.1, 7 for 7.0
};

/// Writes a.ged from the database in a.dir: faults and errors to msg, the summary line to sum.
/// Returns the exit status (0, or 1 after one error line on msg).
int exprun(const expargs& a, std::time_t when, std::FILE* sum, std::FILE* msg);

/// Test hook: fn is called when the file is written whole, before it is
/// renamed into place (null: none).
void exprun_hook(void (*fn)());

/// The command line of kinkit-export.
int expmain(int argc, char** argv);

}  // namespace kinkit

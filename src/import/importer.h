// kinkit-import: a GEDCOM file in, the four PAF files and kinkit.cfg out.
#pragma once

#include <cstdio>
#include <string>

#include "import/privacy.h"

namespace kinkit {

/// What the command line asks of an import.
struct impopts {
  std::string ged;  ///< the GEDCOM file
  std::string dir;  ///< the database folder
  std::string map;  ///< --map FILE ("" for none)
  bool force = false;  ///< --force: an existing database is replaced
  livopts liv;      ///< --living, --born-after and today's date
};

/// Imports o.ged into o.dir: warnings to msg, the summary line to sum.
/// Returns the exit status (0, or 1 with one line on msg).
int impged(const impopts& o, std::FILE* sum, std::FILE* msg);

/// The command line of kinkit-import.
int impmain(int argc, char** argv);

}  // namespace kinkit

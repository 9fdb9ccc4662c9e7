// Writing the database: the four files and kinkit.cfg are made in a
// temporary folder and moved into place only when complete.
#pragma once

#include <string>

#include "import/mapping.h"

namespace kinkit {

/// The bytes of the four files, in the order indiv2, marr2, name2, notes2.
void pafimages(const impdb& db, std::string img[4]);

/// Where and how an import writes the database.
struct impout {
  std::string dir;     ///< the database folder: DIR/kinkit.cfg and DIR/paf/
  bool force = false;  ///< replace a database already in dir
  std::string map;     ///< path of the --map table ("" for none)
  std::string maptext;  ///< the --map table written to map
};

/// Returns "" or a one-line error; on an error nothing is left behind. An
/// old paf/ folder is replaced whole in one step; SIGINT, SIGTERM or SIGHUP
/// during the write remove the temporary folders, then end the program.
std::string pafwrite(const impdb& db, const impout& out);
/// Test hook: fn is called at each step of pafwrite with its number (null: none).
void pafwrite_hook(void (*fn)(int step));

}  // namespace kinkit

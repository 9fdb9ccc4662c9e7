// Opening the database: the configuration file and the four PAF files.
// Where the database is (pth, dbdir, smpdir) and the open files are members
// of paf (database/records.h). An error throws paf_error.
#pragma once

#include <cstdint>
#include <string>

#include "database/records.h"

namespace kinkit {

/// Reads the prefix from kinkit.cfg in paf.dbdir and opens the four files.
void opnpaf();
/// Opens database file fn under the prefix, its records rclg bytes long.
rcdftyp* opdffl(const char* fn, int16_t rclg);
/// Opens the four files under the current prefix (the last step of opnpaf).
void opnfls();
/// Opens the four files from byte images held in memory (indiv2, marr2,
/// name2, notes2), under the current prefix; files open before are closed.
void opnimgs(const std::string img[4]);
/// Closes the four files and drops their descriptors (tests, fuzzing).
void clspaf();
/// The path to open for a database path: backslashes become slashes.
std::string hostpath(const std::string& name);
/// hostpath, a relative path taken from paf.dbdir.
std::string dbpath(const std::string& name);

}  // namespace kinkit

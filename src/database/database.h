// Opening the database: the configuration file and the four PAF files.
#pragma once

#include <cstdint>
#include <string>

#include "database/records.h"

namespace kinkit {

// Directory prefix of the database files, "paf\" until kinkit.cfg names one.
// A backslash in it is a directory separator.
extern std::string pth;
// Folder of kinkit.cfg; empty for the current directory. A relative prefix
// is taken from this folder too; files the program writes are not.
extern std::string dbdir;
// The database offered when there is no kinkit.cfg (the installed sample),
// or empty.
extern std::string smpdir;

void opnpaf();
rcdftyp* opdffl(const char* fn, int16_t rclg);
// Opens the four files under the current prefix (the last step of opnpaf).
void opnfls();
/// Opens the four files from byte images held in memory (indiv2, marr2,
/// name2, notes2), under the current prefix; files open before are closed.
void opnimgs(const std::string img[4]);
// Closes the four files and drops their descriptors (tests, fuzzing).
void clspaf();
// The path to open for a database path: backslashes become slashes.
std::string hostpath(const std::string& name);
// hostpath, a relative path taken from dbdir.
std::string dbpath(const std::string& name);

}  // namespace kinkit

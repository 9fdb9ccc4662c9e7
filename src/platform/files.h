// Opening files safely: files read are taken only when they are regular
// files (a FIFO or a device never blocks the open), files written never
// follow a symbolic link in the last component and never overwrite a file
// the program reads (kinkit.cfg, the database files).
#pragma once

#include <sys/stat.h>

#include <string>

namespace kinkit {

/// A regular file opened for reading; -1 (errno set) or -2 (not a regular file) with the reason in err.
int open_regular(const std::string& path, std::string& err);
/// Reads up to n bytes at offset at of descriptor fd into out from out[to]
/// on; out ends where the bytes read do. False on a read error (errno).
bool read_at(int fd, std::size_t at, std::size_t n, std::string& out, std::size_t to = 0);
/// Reads at most max bytes of descriptor fd from its start; false on a read error.
inline bool read_upto(int fd, std::size_t max, std::string& out) { return read_at(fd, 0, max, out); }
/// Writes all n bytes to descriptor fd; false (errno set) on failure.
bool write_fd(int fd, const char* p, std::size_t n);
/// A file the program reads: report files never take its place (by identity or by path).
void guard_file(int fd, const std::string& path);
/// Forgets the guarded files (the database was closed).
void unguard_files();
/// Why a report may not be written to path with identity st (st null: not there yet), or "".
std::string guarded_why(const std::string& path, const struct stat* st);
/// A file opened for writing: new, emptied, or appended to when append is
/// set; a symbolic link is not followed (unless follow is set: a printer
/// device the user names), a guarded file is refused. -1 with the reason in err.
int open_for_writing(const std::string& path, bool append, std::string& err, bool follow = false);

}  // namespace kinkit

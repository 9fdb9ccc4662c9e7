// What a signal that ends the program removes while a file or folder is
// being written under a temporary name: SIGINT, SIGTERM or SIGHUP then
// removes the paths named and ends the program with the same signal.
#pragma once

#include <string>
#include <vector>

namespace kinkit {

/// From here until sigclean_done, one of the three signals runs first (when
/// given; it must be safe in a signal handler), removes each of paths (a
/// file, else an empty folder), in order, and ends the program with it. At
/// most 64 paths are kept.
void sigclean_guard(const std::vector<std::string>& paths, void (*first)() = nullptr);
/// The signals' earlier handlers again; nothing is removed.
void sigclean_done();

}  // namespace kinkit

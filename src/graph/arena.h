// The arena that holds the records of the relative graph and their texts.
// Everything taken lives until arnclr(); exhausted memory throws arnfull.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kinkit {

/// The arena's state: its capacity and the chunks it hands out.
struct arena_state {
  /// One block of memory the arena hands out from.
  struct chunk {
    std::unique_ptr<char[]> b;   ///< the bytes
    size_t sz;                   ///< their number
  };
  size_t arnmx = size_t{1} << 30;   ///< capacity in bytes
  std::vector<chunk> chnks;         ///< kept for reuse after arnclr
  size_t cur = 0;                   ///< chunk being filled
  size_t off = 0;                   ///< bytes used in it
  size_t used = 0;                  ///< bytes handed out since arnclr
};
// The graph's one arena is graph.arena (relatives.h).

/// Thrown when a request would take the arena past arnmx (or memory is exhausted).
struct arnfull : std::runtime_error {
  size_t mx;   ///< the capacity that was reached
  /// The error for a capacity of mx bytes.
  explicit arnfull(size_t mx) : std::runtime_error("arena exhausted"), mx(mx) {}
};

/// n bytes, aligned for any record; throws arnfull when they cannot be had.
void* arnget(size_t n);
/// Bytes handed out since arnclr.
size_t arnused();
/// Bytes that may still be handed out.
size_t arnleft();
/// Releases everything taken (a new load); the chunks are kept for reuse.
void arnclr();

}  // namespace kinkit

// The arena that holds the records of the relative graph and their texts.
// Everything taken lives until arnclr(); exhausted memory throws arnfull.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace kinkit {

/// The arena's state: its capacity and the one region it hands out from,
/// reserved at the first request and taken from the system page by page as
/// it is written, so that every record lies at a 4-byte reference (arnref).
struct arena_state {
  size_t arnmx = size_t{1} << 30;   ///< capacity in bytes
  char* base = nullptr;             ///< the region (null: not reserved yet)
  size_t rsv = 0;                   ///< its bytes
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
/// Releases everything taken (a new load); the region is kept for reuse.
void arnclr();

/// The alignment of everything arnget hands out.
constexpr size_t arnalgn = alignof(void*);
/// arnget on a, the common case inline: the bytes lie in the region and
/// within the capacity.
inline void* arntake(arena_state& a, size_t n) {
  n = (n + arnalgn - 1) & ~(arnalgn - 1);
  if (a.used + n > (a.rsv < a.arnmx ? a.rsv : a.arnmx)) return arnget(n);
  void* p = a.base + a.used;
  a.used += n;
  return p;
}
/// A reference of 4 bytes to p, taken from the arena (null: 0).
inline uint32_t arnref(const void* p, const arena_state& a) {
  return p ? static_cast<uint32_t>((static_cast<const char*>(p) - a.base) / arnalgn + 1) : 0;
}
/// What reference n (from arnref) refers to.
inline void* arnptr(uint32_t n, const arena_state& a) {
  return n ? a.base + size_t{n - 1} * arnalgn : nullptr;
}

}  // namespace kinkit

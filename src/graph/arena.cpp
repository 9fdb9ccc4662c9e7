#include "graph/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "graph/relatives.h"

namespace kinkit {

namespace {

// The region reserved whatever the capacity below it, and the most a
// reference of 4 bytes reaches.
constexpr size_t rsvmin = size_t{1} << 30;
constexpr size_t rsvmax = size_t{UINT32_MAX - 1} * arnalgn;

[[noreturn]] void nomem() { throw arnfull(graph.arena.arnmx); }

// Reserves a region for a capacity of arnmx (the arena is empty).
void reserve(arena_state& a) {
  if (a.base) munmap(a.base, a.rsv);
  a.base = nullptr;
  a.rsv = 0;
  const size_t sz = std::min(std::max(a.arnmx, rsvmin), rsvmax);
  void* p = mmap(nullptr, sz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) nomem();
  a.base = static_cast<char*>(p);
  a.rsv = sz;
}

}  // namespace

void* arnget(size_t n) {
  arena_state& a = graph.arena;
  n = (n + arnalgn - 1) & ~(arnalgn - 1);
  if (a.used > a.arnmx || n > a.arnmx - a.used) nomem();
  if (n > a.rsv - a.used) {
    if (a.used != 0) nomem();   // a capacity raised past the region while it is in use
    reserve(a);
    if (n > a.rsv) nomem();
  }
  void* p = a.base + a.used;
  a.used += n;
  return p;
}

size_t arnused() { return graph.arena.used; }

size_t arnleft() {
  const arena_state& a = graph.arena;
  return a.arnmx > a.used ? a.arnmx - a.used : 0;
}

void arnclr() { graph.arena.used = 0; }

}  // namespace kinkit

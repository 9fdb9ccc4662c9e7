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
// Where huge pages begin: a load larger than this takes its pages 2 MB at a
// time (fewer page faults and TLB misses); a smaller one keeps small pages,
// so its memory stays what it writes.
constexpr size_t hgat = size_t{16} << 20;
constexpr size_t hgsz = size_t{2} << 20;

[[noreturn]] void nomem() { throw arnfull(graph.arena.arnmx); }

// Reserves a region for a capacity of arnmx (the arena is empty).
void reserve(arena_state& a) {
  if (a.base) munmap(a.base, a.rsv);
  a.base = nullptr;
  a.rsv = 0;
  const size_t sz = std::min(std::max(a.arnmx, rsvmin), rsvmax - hgsz);
  void* p = mmap(nullptr, sz + hgsz, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) nomem();
  a.base = static_cast<char*>(p);
  a.rsv = sz + hgsz;
  char* hg = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(a.base) + hgat + hgsz - 1) & ~(hgsz - 1));
  if (hg < a.base + a.rsv) madvise(hg, static_cast<size_t>(a.base + a.rsv - hg), MADV_HUGEPAGE);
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

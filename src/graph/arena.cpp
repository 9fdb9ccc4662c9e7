#include "graph/arena.h"

#include <new>

#include "graph/relatives.h"

namespace kinkit {

namespace {

constexpr size_t chnksz = size_t{1} << 20;
constexpr size_t algn = alignof(void*);   // the strictest of the records

[[noreturn]] void nomem() { throw arnfull(graph.arena.arnmx); }

}  // namespace

void* arnget(size_t n) {
  arena_state& a = graph.arena;
  n = (n + algn - 1) & ~(algn - 1);
  if (a.used > a.arnmx || n > a.arnmx - a.used) nomem();
  while (a.cur < a.chnks.size() && a.off + n > a.chnks[a.cur].sz) {
    a.used += a.chnks[a.cur].sz - a.off;   // the rest of a chunk is spent
    ++a.cur;
    a.off = 0;
    if (a.used > a.arnmx || n > a.arnmx - a.used) nomem();
  }
  if (a.cur == a.chnks.size()) {
    size_t sz = n > chnksz ? n : chnksz;
    char* b = new (std::nothrow) char[sz];
    if (!b) nomem();
    a.chnks.push_back({std::unique_ptr<char[]>(b), sz});
    a.off = 0;
  }
  void* p = a.chnks[a.cur].b.get() + a.off;
  a.off += n;
  a.used += n;
  return p;
}

size_t arnused() { return graph.arena.used; }

size_t arnleft() {
  const arena_state& a = graph.arena;
  return a.arnmx > a.used ? a.arnmx - a.used : 0;
}

void arnclr() {
  arena_state& a = graph.arena;
  a.cur = 0;
  a.off = 0;
  a.used = 0;
}

}  // namespace kinkit

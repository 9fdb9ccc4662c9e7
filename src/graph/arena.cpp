#include "graph/arena.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "platform/platform.h"

namespace kinkit {

size_t arnmx = size_t{1} << 30;

namespace {

constexpr size_t chnksz = size_t{1} << 20;
constexpr size_t algn = alignof(void*);   // the strictest of the records

struct chunk {
  std::unique_ptr<char[]> b;
  size_t sz;
};
std::vector<chunk> chnks;   // kept for reuse after arnclr
size_t cur = 0;             // chunk being filled
size_t off = 0;             // bytes used in it
size_t used = 0;            // bytes handed out since arnclr

[[noreturn]] void nomem() {
  std::printf("Out of memory: the relatives need more than %zu bytes\n", arnmx);
  abnormal_stop();
}

}  // namespace

void* arnget(size_t n) {
  n = (n + algn - 1) & ~(algn - 1);
  if (used > arnmx || n > arnmx - used) nomem();
  while (cur < chnks.size() && off + n > chnks[cur].sz) {
    used += chnks[cur].sz - off;   // the rest of a chunk is spent
    ++cur;
    off = 0;
    if (used > arnmx || n > arnmx - used) nomem();
  }
  if (cur == chnks.size()) {
    size_t sz = n > chnksz ? n : chnksz;
    char* b = new (std::nothrow) char[sz];
    if (!b) nomem();
    chnks.push_back({std::unique_ptr<char[]>(b), sz});
    off = 0;
  }
  void* p = chnks[cur].b.get() + off;
  off += n;
  used += n;
  return p;
}

size_t arnused() { return used; }
size_t arnleft() { return arnmx > used ? arnmx - used : 0; }

void arnclr() {
  cur = 0;
  off = 0;
  used = 0;
}

}  // namespace kinkit

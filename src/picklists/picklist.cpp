/*
 * Builds weighted lists in the graph's arena, then draws from them at random or walks them in
 * order. Both ways of adding an entry keep the chain, nvals and psum in step. A draw takes its
 * target from psum, so code that changes a weight must adjust psum too.
 */
#include "picklists/picklist.h"

#include <cstring>
#include <new>
#include <string>

#include "graph/arena.h"
#include "graph/loader.h"
#include "platform/platform.h"

namespace kinkit {

namespace {

picklists pls;

// The list's own out-of-memory error when the arena cannot give n bytes.
void pbroom(std::size_t n, const char* who) {
  if (arnleft() < n + alignof(void*)) throw pbnomem(std::string("Ran out of menory in ") + who);
}

// Room for one record from the arena.
void* pbget(std::size_t n, const char* who) {
  pbroom(n, who);
  return arnget(n);
}

// Uniform over 0 .. psum: one generator value while psum fits 15 bits (the
// draw of the original lists), enough values combined above that.
int64_t pbtarget(int64_t psum) {
  int64_t span = psum > 0 ? psum + 1 : 1;
  if (span <= 32768) return random15() % span;
  int64_t v = 0, range = 1;
  // With psum 40767 the span is 40768, so two values are combined into a v below 32768 * 32768
  // before the modulo.
  while (range < span) {
    v = v * 32768 + random15();
    range *= 32768;
  }
  return v % span;
}

}  // namespace

picklists& pbls() { return pls; }

pbhdtyp* bgnpbls() { return new (pbget(sizeof(pbhdtyp), "bgnpbls")) pbhdtyp{}; }

pbvlty* xtnpbls(pbhdtyp* h, void* r, int16_t m, int16_t p, int16_t s) {
  pbvlty* e = new (pbget(sizeof(pbvlty), "xtnpbls")) pbvlty{r, m, p, s, nullptr};
  if (h->lsv)
    h->lsv->nxv = e;
  else
    h->fsv = e;
  h->lsv = e;
  h->crv = e;
  ++h->nvals;
  h->psum += p;
  return e;
}

pbvlty* xtnunq(pbhdtyp* h, const char* text, int16_t m, int16_t p, int16_t /*s*/) {
  pbvlty* pv = nullptr;
  pbvlty* v = h->fsv;
  while (v && std::strcmp(static_cast<const char*>(v->rf), text) < 0) {
    pv = v;
    v = v->nxv;
  }
  if (v && std::strcmp(static_cast<const char*>(v->rf), text) == 0) return v;
  void* room = pbget(sizeof(pbvlty), "xtnunq");
  // Room for the text is checked before any link changes, so a throw leaves the list as it was.
  pbroom(std::strlen(text) + 1, "xtnunq");
  pbvlty* e = new (room) pbvlty{mkrf(text), m, p, 0, v};
  if (pv)
    pv->nxv = e;
  else
    h->fsv = e;
  if (!v) h->lsv = e;
  h->crv = e;
  ++h->nvals;
  h->psum += p;
  return e;
}

void* sampbl(pbhdtyp* h, int16_t m) {
  if (h->nvals <= 0 || !h->fsv) return nullptr;
  for (int tries = 0; tries < 10; ++tries) {
    int64_t t = pbtarget(h->psum);
    int64_t sum = 0;
    pbvlty* v = h->fsv;
    // Weights 0, 2, 3, 5 give targets 0..2 to the second entry, 3..5 to the third and 6..10 to the
    // last, which is taken untested when the walk runs out.
    for (; v->nxv; v = v->nxv) {
      sum += v->pb;
      if (v->pb > 0 && sum >= t) break;
    }
    if (mkmeets(v->mk, m)) {
      h->crv = v;
      return v->rf;
    }
  }
  return nullptr;
}

void* schpbl(pbhdtyp* h, pbvlty* st, int16_t m) {
  // Weights are not looked at, so an entry out of play is still found.
  for (pbvlty* v = st ? st->nxv : h->fsv; v; v = v->nxv) {
    if (mkmeets(v->mk, m)) {
      h->crv = v;
      return v->rf;
    }
  }
  return nullptr;
}

}  // namespace kinkit

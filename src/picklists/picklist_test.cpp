#include "picklists/picklist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graph/arena.h"
#include "graph/relatives.h"
#include "platform/platform.h"

namespace kinkit {
namespace {

int ids[5000];   // entry i refers to ids + i

pbhdtyp* mklist(const std::vector<int>& w, const std::vector<int>& mk = {}) {
  pbhdtyp* h = bgnpbls();
  for (size_t i = 0; i < w.size(); ++i)
    xtnpbls(h, &ids[i], mk.empty() ? 0 : mk[i], static_cast<int16_t>(w[i]), static_cast<int16_t>(i));
  return h;
}

int drawn(void* rf) { return rf ? static_cast<int>(static_cast<int*>(rf) - ids) : -1; }

std::vector<std::string> texts(const pbhdtyp* h) {
  std::vector<std::string> v;
  for (pbvlty* e = h->fsv; e; e = e->nxv) v.push_back(static_cast<const char*>(e->rf));
  return v;
}

TEST(Sampbl, EdgeCases) {
  struct tcase {
    const char* name;
    std::vector<int> w, mk;
    int zero;        // entry whose weight the game sets to 0, or -1
    bool nonvals;    // nvals set to 0 with entries left in the chain
    int16_t mask;
    std::set<int> reach;   // the entries 300 draws land on (-1: nothing)
  } cases[] = {
      {"nvals 0", {3, 4}, {}, -1, true, 0, {-1}},
      {"only the last positive", {0, 0, 5}, {}, -1, false, 0, {2}},
      {"zeroed first entry", {3, 4, 5}, {}, 0, false, 0, {1, 2}},
      {"mask picks its marks", {1, 1, 1, 1}, {1, 2, 3, 1}, -1, false, 2, {1, 2}},
      {"nothing meets the mask", {5, 5}, {1, 1}, -1, false, 2, {-1}},
  };
  seed_random(7);
  for (const tcase& c : cases) {
    pbhdtyp* h = mklist(c.w, c.mk);
    if (c.zero >= 0) {
      pbvlty* e = h->fsv;
      for (int i = 0; i < c.zero; ++i) e = e->nxv;
      h->psum -= e->pb;
      e->pb = 0;
      --h->nvals;
    }
    if (c.nonvals) h->nvals = 0;
    pbvlty* before = h->crv;
    std::set<int> got;
    for (int i = 0; i < 300; ++i) {
      int d = drawn(sampbl(h, c.mask));
      got.insert(d);
      if (d < 0) EXPECT_EQ(h->crv, before) << c.name;
      else EXPECT_EQ(h->crv->rf, &ids[d]) << c.name;
    }
    EXPECT_EQ(got, c.reach) << c.name;
  }
}

TEST(Xtnunq, SortedUniqueAndSearch) {
  pbhdtyp* h = bgnpbls();
  pbvlty* a = xtnunq(h, "aunt", 2, 16, 9);
  xtnunq(h, "son", 1, 26, 9);
  pbvlty* b = xtnunq(h, "brother", 1, 2, 9);
  EXPECT_EQ(texts(h), (std::vector<std::string>{"aunt", "brother", "son"}));
  EXPECT_EQ(h->lsv->rf, h->fsv->nxv->nxv->rf);
  EXPECT_EQ(h->crv, b);
  EXPECT_EQ(h->nvals, 3);
  EXPECT_EQ(h->psum, 44);
  EXPECT_EQ(a->sc, 0);

  char again[] = "aunt";
  EXPECT_EQ(xtnunq(h, again, 1, 99, 0), a);   // the first mark and weight stay
  EXPECT_EQ(a->mk, 2);
  EXPECT_EQ(a->pb, 16);
  EXPECT_EQ(h->nvals, 3);
  EXPECT_EQ(h->psum, 44);
  EXPECT_EQ(h->crv, b);
  EXPECT_NE(a->rf, static_cast<void*>(again));   // the list's own copy

  // Search: from the start, masked, from the last entry; weights play no part.
  h->fsv->nxv->pb = 0;
  EXPECT_STREQ(static_cast<const char*>(schpbl(h, nullptr, 0)), "aunt");
  EXPECT_STREQ(static_cast<const char*>(schpbl(h, h->fsv, 0)), "brother");
  EXPECT_STREQ(static_cast<const char*>(schpbl(h, nullptr, 1)), "brother");
  EXPECT_EQ(h->crv, h->fsv->nxv);
  EXPECT_EQ(schpbl(h, h->lsv, 0), nullptr);
  EXPECT_EQ(h->crv, h->fsv->nxv);
  EXPECT_EQ(schpbl(h, nullptr, 4), nullptr);
}

// A list whose psum fits 15 bits takes one generator value per draw, the
// target that value modulo psum + 1.
TEST(Sampbl, OneGeneratorValueTargetsTheRunningSum) {
  pbhdtyp* h = mklist({0, 2, 3, 5});   // running sums 0 2 5 10
  for (int seed = 1; seed <= 40; ++seed) {
    seed_random(seed);
    int t = random15() % 11;
    int next = random15();
    int want = t <= 2 ? 1 : t <= 5 ? 2 : 3;
    seed_random(seed);
    EXPECT_EQ(drawn(sampbl(h, 0)), want) << "seed " << seed;
    EXPECT_EQ(random15(), next) << "seed " << seed;
  }
}

// Each entry is drawn with chance w / (psum + 1), the first positive one with
// (w + 1) / (psum + 1); also on a list whose psum passes 15 bits.
TEST(Sampbl, FrequenciesFollowTheWeights) {
  struct tcase {
    std::vector<int> w;
    int n;
  } cases[] = {{{0, 3, 1, 4, 2}, 110000}, {{20000, 0, 12767, 8000}, 100000}};
  seed_random(12345);
  for (const tcase& c : cases) {
    pbhdtyp* h = mklist(c.w);
    std::vector<int> cnt(c.w.size());
    for (int i = 0; i < c.n; ++i) ++cnt[drawn(sampbl(h, 0))];
    bool first = true;
    for (size_t i = 0; i < c.w.size(); ++i) {
      double p = (c.w[i] + (first && c.w[i] > 0 ? 1 : 0)) / double(h->psum + 1);
      if (c.w[i] > 0) first = false;
      double sd = std::sqrt(c.n * p * (1 - p));
      EXPECT_NEAR(cnt[i], c.n * p, 4 * sd + 1) << "entry " << i << " psum " << h->psum;
    }
  }
}

TEST(Sampbl, FiveThousandEntriesReachTheLast) {
  pbhdtyp* h = mklist(std::vector<int>(5000, 25));
  EXPECT_EQ(h->psum, 125000);
  EXPECT_EQ(h->nvals, 5000);
  seed_random(99);
  std::vector<int> cnt(5000);
  for (int i = 0; i < 40000; ++i) ++cnt[drawn(sampbl(h, 0))];
  int lastten = 0, upper = 0;
  for (int i = 4990; i < 5000; ++i) lastten += cnt[i] > 0;
  for (int i = 2500; i < 5000; ++i) upper += cnt[i];
  EXPECT_EQ(lastten, 10);
  EXPECT_NEAR(upper, 20000, 600);
}

// A full arena throws the routine's message and leaves the list as it was.
TEST(Picklist, ExhaustedMemoryThrowsItsMessage) {
  const size_t mx = graph.arena.arnmx;
  pbhdtyp* h = bgnpbls();
  xtnunq(h, "aunt", 2, 16, 0);
  const pbhdtyp before = *h;
  graph.arena.arnmx = arnused();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"bgnpbls", [] { bgnpbls(); }},
      {"xtnpbls", [h] { xtnpbls(h, nullptr, 0, 1, 0); }},
      {"xtnunq", [h] { xtnunq(h, "son", 1, 26, 0); }},
  };
  for (const auto& [who, call] : cases) {
    try {
      call();
      ADD_FAILURE() << who << " did not throw";
    } catch (const pbnomem& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Ran out of menory in ") + who);
    }
    EXPECT_EQ(h->nvals, before.nvals) << who;
    EXPECT_EQ(h->psum, before.psum) << who;
    EXPECT_EQ(h->lsv, before.lsv) << who;
  }
  EXPECT_EQ(xtnunq(h, "aunt", 1, 3, 0), h->fsv);   // a text already there needs no room
  graph.arena.arnmx = mx;
}

}  // namespace
}  // namespace kinkit

// Finding persons by name on a full individual file (32,767 persons): the
// time to build the name index, its bytes per person, and a look-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "graph/name_index.h"
#include "pafbuild.h"
#include "quiet.h"

using namespace kinkit;
using bench::say;

namespace {

uint32_t rs = 777;
// A linear congruential step modulo 2^32; the low eight bits are dropped because they repeat with
// short periods. The fixed seed repeats the same draws on each run; n must not be 0.
uint32_t uni(uint32_t n) {
  rs = rs * 1103515245u + 12345u;
  return (rs >> 8) % n;
}

const char* const stems[] = {"Adams", "Bäcker", "Clark", "Dvořák",    "Evans", "François", "Green",
                             "Hill",  "Ibáñez", "Jones", "Kowalczyk", "Lewis", "Moore",    "Núñez"};
const char* const givs[] = {"Ann",  "Bob", "Cora", "Dan", "Éva", "Fred", "Gail", "Hugo", "Ida",
                            "Jack", "Kim", "Léo",  "Mae", "Ned", "Opal", "Paul", "Rose", "Zoë"};

double secs(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  pafbuild::tmpdir d;
  // Slot 0 holds no person, so filling until the size is 32,768 gives 32,767 persons, the highest
  // number an int16_t can hold.
  pafbuild::pafdb db;
  // 2,800 surnames, given names of one to three words, years on most.
  while (db.indv.size() <= 32767) {
    const std::string sn = std::string(stems[uni(std::size(stems))]) + std::to_string(uni(200));
    // A second given name comes half the time, a third one time in five, drawn independently. The
    // order in which these arguments draw is up to the compiler.
    const int16_t r = db.addindv(sn, givs[uni(std::size(givs))], uni(2) ? 'M' : 'F',
                                 uni(2) ? givs[uni(std::size(givs))] : "",
                                 uni(5) ? "" : givs[uni(std::size(givs))]);
    if (uni(4))
      db.person(r).birth.evdate = pafbuild::mkdate(1700 + static_cast<int>(uni(300)), 1, 1);
    if (uni(3))
      db.person(r).death.evdate = pafbuild::mkdate(1800 + static_cast<int>(uni(200)), 1, 1);
  }
  db.write(d.path);
  // Each keeps the fastest of seven rounds, which leaves out delays from other work on the
  // machine.
  double tb = 1e9, tf = 1e9;
  std::size_t hits = 0;
  for (int i = 0; i < 7; ++i) {
    pafbuild::openpaf(d.path);  // a newly opened database is indexed anew
    auto t0 = std::chrono::steady_clock::now();
    // The first call after opening builds the index, so it must precede nmfind, or the look-up
    // time would include the build.
    nmcount();
    tb = std::min(tb, secs(t0));
    t0 = std::chrono::steady_clock::now();
    hits = nmfind("dvorak ann").size();
    tf = std::min(tf, secs(t0));
  }
  const std::size_t n = nmcount();
  say("name index: %zu persons, %zu name records: built in %.1f ms (target 50 ms), "
      "%zu bytes, %.1f bytes per person (target 100)\n",
      n, db.names.size() - 1, tb * 1e3, nmbytes(), static_cast<double>(nmbytes()) / n);
  say("name look-up \"dvorak ann\": %zu persons in %.2f ms\n", hits, tf * 1e3);
}

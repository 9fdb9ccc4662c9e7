// Note texts for the generated databases of the benches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

inline const char* const words[] = {"farmed", "the",   "upper",   "valley", "and",    "kept",
                                    "the",    "mill",  "running;", "moved", "to",     "town,",
                                    "taught", "school", "in",      "1880."};

// A note of 1 to 3 records, pieces of 20 to 120 characters; uni(n) draws
// 0 to n - 1 from the bench's own sequence.
template <class R>
std::vector<std::string> note(R uni) {
  std::vector<std::string> rc(1 + uni(3));
  for (std::string& r : rc) {
    while (r.size() < 200) {
      std::string p = "\1";
      for (size_t n = 20 + uni(100); p.size() < n;) p += std::string(words[uni(16)]) + " ";
      r += p + '\0';
    }
  }
  return rc;
}

}  // namespace bench

// Arbitrary bytes as the four database files, written out as GEDCOM: the
// export must end, whatever the links, with every pointer it writes naming a
// record it writes. The files are byte images held in memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "database/database.h"
#include "database/records.h"
#include "export/export.h"

using namespace kinkit;

// Input: four lengths of two bytes, then the files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  std::string img[4];
  size_t at = 8;
  for (int i = 0; i < 4; ++i) {
    size_t n = static_cast<size_t>(data[2 * i] | data[1 + 2 * i] << 8);
    if (i == 3 || n > size - at) n = size - at;
    img[i].assign(reinterpret_cast<const char*>(data) + at, n);
    at += n;
  }
  paf.pth = "paf\\";
  opnimgs(img);
  for (int v : {5, 7}) {
    expged g = gedexport(expopts{v, "fuzz", 0});
    std::set<std::string> defined, named;
    size_t p = 0;
    while (p < g.txt.size()) {
      size_t e = g.txt.find('\n', p);
      if (e == std::string::npos) abort();  // every line ends
      std::string l = g.txt.substr(p, e - p);
      if (l.compare(0, 3, "0 @") == 0) defined.insert(l.substr(2, l.find(' ', 2) - 2));
      // A pointer: "@", a letter, digits, "@" (text has its "@" doubled or leading).
      size_t t = l.find(' ');                      // level, then the tag
      size_t a = t == std::string::npos ? t : l.find(' ', t + 1);
      std::string v = a == std::string::npos ? std::string() : l.substr(a + 1);
      if (l[0] != '0' && v.size() > 3 && v[0] == '@' && v.back() == '@' && v[1] >= 'A' && v[1] <= 'Z' &&
          v.find_first_not_of("0123456789", 2) == v.size() - 1)
        named.insert(v);
      p = e + 1;
    }
    for (const std::string& n : named)
      if (!defined.count(n)) {  // a pointer to nothing
        std::fprintf(stderr, "no record %s in:\n%s", n.c_str(), g.txt.c_str());
        abort();
      }
  }
  return 0;
}

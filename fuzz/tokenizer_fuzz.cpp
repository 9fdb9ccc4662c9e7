// Arbitrary bytes as typed input: every line is tokenized and the matchers
// are tried on what it gives; no read or write may leave the buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "tokenizer/tokenizer.h"

using namespace kinkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    izchclss();
    ready = true;
  }
  input_use_string(std::string(reinterpret_cast<const char*>(data), size));
  char v[linesz + 1];
  while (rdandpr()) {
    for (int i = 0; i <= tokens.ntk; ++i) {
      if (tokens.tk[i].bg < 0 || tokens.tk[i].lg < 0 || tokens.tk[i].bg + tokens.tk[i].lg >= linesz) __builtin_trap();
    }
    if (tokens.tk[tokens.ntk].ty != tkeol) __builtin_trap();
    while (tokens.itk < tokens.ntk) {
      int16_t j = 0;
      if (intk(&j)) continue;
      if (tkv("on")) continue;
      for (int t = tknstn; t <= tkdm; ++t) {
        if (tkt(static_cast<tknty>(t), v)) goto next;
      }
      __builtin_trap();  // a pending token that no type matches
    next:;
    }
  }
  return 0;
}

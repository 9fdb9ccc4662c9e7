// Arbitrary bytes as a printer stream, laid out as PDF pages in memory; the
// first byte picks the paper, so every paper size is reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/pdf.h"

using namespace kinkit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const papers[] = {"a4", "a3", "a5", "letter", "legal"};
  const paper p = paper_named(papers[data[0] % 5]);
  if (p.width <= 0) std::abort();
  std::string out;
  const std::string why = make_pdf(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), p, out);
  if (why.empty() && out.compare(0, 5, "%PDF-") != 0) std::abort();   // made, yet no PDF
  return 0;
}

// The text module: the rules of platform/text that need ICU (widths of
// characters past U+02FF, grapheme clusters, letters, capitals, normal form
// C, sort keys and case folding), built as a shared object of its own,
// kinkit-text.so, so that ICU is loaded only when a text beyond plain ASCII
// first needs it. text.cpp loads it and keeps the fast paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinkit {

/// Changes whenever textentry changes.
constexpr int textabi = 1;

/// The module's rules. The texts handed over are valid UTF-8.
struct textentry {
  int (*cols)(char32_t c) = nullptr;      ///< display columns of code point c
  bool (*alpha)(char32_t c) = nullptr;    ///< c is alphabetic
  char32_t (*upper)(char32_t c) = nullptr;  ///< c's one-letter capital
  std::size_t (*cluster)(std::string_view s) = nullptr;  ///< bytes of the cluster s begins with
  /// s in normal form C appended to out; false (out as it was) when ICU cannot.
  bool (*nfc)(std::string_view s, std::string& out) = nullptr;
  /// Latin letters with marks to their base letters, sharp s to "SS".
  std::string (*latin)(std::string_view s) = nullptr;
  std::string (*fold)(std::string_view s) = nullptr;  ///< s case-folded
};

/// The file name of the module.
constexpr const char* textmodule_name = "kinkit-text.so";
/// The symbol the program looks up in the module.
constexpr const char* textmodule_symbol = "kinkit_text_module";

}  // namespace kinkit

/// The module's rules, or null when the program speaks another interface or
/// is another version.
extern "C" const kinkit::textentry* kinkit_text_module(int abi, const char* version);

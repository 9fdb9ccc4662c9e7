// Characters in names and notes: a valid UTF-8 sequence is one character,
// any other byte is one (a code page 437 letter from the old PC). Widths,
// pads, cuts and wraps count characters; no cut splits a UTF-8 sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinkit {

// Bytes of the UTF-8 sequence that byte u would begin: 2 to 4, else 1.
inline int utf8_lead_len(unsigned char u) {
  return u >= 0xc2 && u < 0xe0 ? 2 : u >= 0xe0 && u < 0xf0 ? 3 : u >= 0xf0 && u < 0xf5 ? 4 : 1;
}
// Bytes of the character at p: 2 to 4 for a valid UTF-8 sequence, else 1
// (0 when left is 0).
int utf8_len(const char* p, std::size_t left);
inline int utf8_len(std::string_view s, std::size_t at) {
  return utf8_len(s.data() + at, s.size() - at);
}
// Characters in s.
std::size_t text_chars(std::string_view s);
// Bytes of the first n characters of s (all of s when it has fewer).
std::size_t text_bytes(std::string_view s, std::size_t n);
// The first n characters of s.
inline std::string_view text_cut(std::string_view s, std::size_t n) {
  return s.substr(0, text_bytes(s, n));
}
// s, then blanks up to width characters (as %-*s, never cut).
std::string text_padr(std::string_view s, std::size_t width);
// Blanks up to width characters, then s (as %*s, never cut).
std::string text_padl(std::string_view s, std::size_t width);
// Capitals in place: ASCII letters, and UTF-8 letters that have a capital of
// one letter (u-umlaut to U-umlaut, e-acute to E-acute; sharp s stays).
// Bytes that are not valid UTF-8 are left as they are.
void text_upper(std::string& s);
void text_upper(char* s);
// The UTF-8 text of code page 437 byte b (b >= 0x80).
const char* cp437_utf8(unsigned char b);
// s for a UTF-8 screen: valid UTF-8 kept, any other byte as its code page
// 437 letter.
std::string display_text(std::string_view s);

}  // namespace kinkit

// Characters in names and notes, by ICU's rules (through the text module,
// textmodule.h, loaded when a text beyond ASCII first needs it). A valid
// UTF-8 sequence is a character; any other byte is one character (a code
// page 437 letter from the old PC). Widths, pads, cuts and wraps count
// display columns (East Asian wide and fullwidth 2, combining marks and
// other zero-width characters 0, others 1) and never split a grapheme
// cluster. Plain ASCII takes fast paths that give exactly the byte counts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kinkit {

/// Bytes of the UTF-8 sequence that byte u would begin: 2 to 4, else 1.
inline int utf8_lead_len(unsigned char u) {
  return u >= 0xc2 && u < 0xe0 ? 2 : u >= 0xe0 && u < 0xf0 ? 3 : u >= 0xf0 && u < 0xf5 ? 4 : 1;
}
/// Bytes of the character at p: 2 to 4 for valid UTF-8, else 1 (0 when left is 0).
int utf8_len(const char* p, std::size_t left);
/// Bytes of the character at s[at].
inline int utf8_len(std::string_view s, std::size_t at) {
  return utf8_len(s.data() + at, s.size() - at);
}
/// Characters (code points and other bytes) in s.
std::size_t text_chars(std::string_view s);
/// Display columns of s.
std::size_t text_cols(std::string_view s);
/// Bytes of the longest start of s that takes at most cols columns, whole clusters only.
std::size_t text_bytes(std::string_view s, std::size_t cols);
/// The start of s within cols columns.
inline std::string_view text_cut(std::string_view s, std::size_t cols) {
  return s.substr(0, text_bytes(s, cols));
}
/// Bytes of the grapheme cluster that begins at s[at] (0 at the end).
std::size_t text_cluster(std::string_view s, std::size_t at);
/// Display columns of one grapheme cluster.
int cluster_cols(std::string_view cl);
/// Whether the cluster is a letter of any script (its first character is alphabetic).
bool cluster_letter(std::string_view cl);
/// s, then blanks up to width columns (as %-*s, never cut).
std::string text_padr(std::string_view s, std::size_t width);
/// Blanks up to width columns, then s (as %*s, never cut).
std::string text_padl(std::string_view s, std::size_t width);
/// Capitals in place: each letter's one-letter capital by simple case mapping
/// (sharp s stays); bytes that are not valid UTF-8 are left as they are.
void text_upper(std::string& s);
/// s in Unicode normalisation form C (bytes that are not UTF-8 kept as they are).
std::string text_nfc(std::string_view s);
/// The sort key of a display name: Latin letters with marks folded to their
/// base letters (É to E, Æ to AE, ß to SS); s itself when it is plain ASCII.
std::string text_sortkey(std::string_view s);
/// s folded for matching: the sort key's base letters, then case folding
/// ("Hélène" and "HELENE" both "helene"; Cyrillic and other scripts folded too).
std::string text_fold(std::string_view s);
/// The UTF-8 text of code page 437 byte b (b >= 0x80).
const char* cp437_utf8(unsigned char b);
/// s for a UTF-8 screen: valid UTF-8 kept, any other byte as its code page 437 letter.
std::string display_text(std::string_view s);

}  // namespace kinkit

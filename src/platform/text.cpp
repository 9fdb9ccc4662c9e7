#include "platform/text.h"

#include <cstdint>
#include <cstring>

namespace kinkit {

int utf8_len(const char* p, std::size_t left) {
  if (left == 0) return 0;
  auto u = static_cast<unsigned char>(p[0]);
  auto len = static_cast<std::size_t>(utf8_lead_len(u));
  if (len == 1 || len > left) return 1;
  for (std::size_t i = 1; i < len; ++i)
    if ((static_cast<unsigned char>(p[i]) & 0xc0) != 0x80) return 1;
  auto u1 = static_cast<unsigned char>(p[1]);
  // Overlong forms, surrogates and code points past U+10FFFF are no characters.
  if ((u == 0xe0 && u1 < 0xa0) || (u == 0xed && u1 >= 0xa0) || (u == 0xf0 && u1 < 0x90) ||
      (u == 0xf4 && u1 >= 0x90))
    return 1;
  return static_cast<int>(len);
}

std::size_t text_chars(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8_len(s, i)) ++n;
  return n;
}

std::size_t text_bytes(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += utf8_len(s, i);
  return i;
}

std::string text_padr(std::string_view s, std::size_t width) {
  std::string out(s);
  for (std::size_t n = text_chars(s); n < width; ++n) out += ' ';
  return out;
}

std::string text_padl(std::string_view s, std::size_t width) {
  std::size_t n = text_chars(s);
  std::string out(n < width ? width - n : 0, ' ');
  out += s;
  return out;
}

namespace {

// The capital of code point c, or c when it has no capital of one letter.
uint32_t capital(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xe0 && c <= 0xfe && c != 0xf7)) return c - 0x20;
  if (c == 0xff) return 0x178;
  if (c >= 0x100 && c <= 0x137 && c != 0x131) return c & ~1u;
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14a && c <= 0x177) return c & ~1u;
  if (c >= 0x179 && c <= 0x17e) return (c & 1) ? c : c - 1;
  if (c >= 0x3b1 && c <= 0x3c9 && c != 0x3c2) return c - 0x20;
  if (c == 0x3c2) return 0x3a3;
  if (c >= 0x430 && c <= 0x44f) return c - 0x20;
  if (c >= 0x450 && c <= 0x45f) return c - 0x50;
  return c;
}

uint32_t decode(const char* p, int len) {
  auto b = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
  if (len == 2) return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
  if (len == 3) return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
}

// Writes c as UTF-8 of exactly len bytes; false when it needs another length.
bool encode(uint32_t c, int len, char* p) {
  int need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  if (need != len) return false;
  if (len == 2) {
    p[0] = static_cast<char>(0xc0 | (c >> 6));
    p[1] = static_cast<char>(0x80 | (c & 0x3f));
  } else if (len == 3) {
    p[0] = static_cast<char>(0xe0 | (c >> 12));
    p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    p[2] = static_cast<char>(0x80 | (c & 0x3f));
  }
  return len == 2 || len == 3;
}

void upper_bytes(char* p, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    int len = utf8_len(p + i, n - i);
    if (len == 1) {
      if (p[i] >= 'a' && p[i] <= 'z') p[i] = static_cast<char>(p[i] - 32);
    } else {
      uint32_t c = decode(p + i, len);
      uint32_t u = capital(c);
      if (u != c) encode(u, len, p + i);  // a capital of another length stays lower case
    }
    i += len;
  }
}

const char* const cp437_high[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

}  // namespace

void text_upper(std::string& s) { upper_bytes(s.data(), s.size()); }
void text_upper(char* s) { upper_bytes(s, std::strlen(s)); }

const char* cp437_utf8(unsigned char b) { return b >= 0x80 ? cp437_high[b - 0x80] : "?"; }

std::string display_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int len = utf8_len(s, i);
    auto b = static_cast<unsigned char>(s[i]);
    if (len == 1 && b >= 0x80)
      out += cp437_utf8(b);
    else
      out.append(s, i, len);
    i += len;
  }
  return out;
}

}  // namespace kinkit

#include "platform/text.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace kinkit {

namespace {

bool ascii(std::string_view s) {
  unsigned char any = 0;
  for (char ch : s) any |= static_cast<unsigned char>(ch);
  return any < 0x80;
}

// The code point of the valid sequence of len bytes at p.
UChar32 decode(const char* p, int len) {
  auto b = [&](int i) { return static_cast<UChar32>(static_cast<unsigned char>(p[i])); };
  if (len == 1) return b(0);
  if (len == 2) return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
  if (len == 3) return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
}

void encode(UChar32 c, std::string& out) {
  char b[4];
  int32_t n = 0;
  U8_APPEND_UNSAFE(b, n, c);
  out.append(b, static_cast<std::size_t>(n));
}

// Columns of one code point.
int cp_cols(UChar32 c) {
  if (c < 0x300) return 1;
  int8_t t = u_charType(c);
  if (t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK || t == U_FORMAT_CHAR) return 0;
  int hst = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
  if (hst == U_HST_VOWEL_JAMO || hst == U_HST_TRAILING_JAMO) return 0;
  int ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH ? 2 : 1;
}

// The ICU objects the text routines share, each made on first use (null
// when ICU cannot make it).
struct text_state {
  std::unique_ptr<icu::BreakIterator> bi;  // grapheme clusters
  bool bi_tried = false;
  std::unique_ptr<icu::Transliterator> tl;  // Latin letters to their base letters
  bool tl_tried = false;
};
text_state textst;

icu::BreakIterator* clusters() {
  if (!textst.bi_tried) {
    textst.bi_tried = true;
    UErrorCode st = U_ZERO_ERROR;
    textst.bi.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), st));
    if (U_FAILURE(st)) textst.bi.reset();
  }
  return textst.bi.get();
}

// The transliterator of text_sortkey.
icu::Transliterator* latin_base() {
  if (!textst.tl_tried) {
    textst.tl_tried = true;
    UErrorCode st = U_ZERO_ERROR;
    textst.tl.reset(icu::Transliterator::createInstance("NFD; Latin-ASCII; [:Mn:] Remove; NFC",
                                                        UTRANS_FORWARD, st));
    if (U_FAILURE(st)) textst.tl.reset();
  }
  return textst.tl.get();
}

// Bytes of the cluster at the start of the valid UTF-8 text s.
std::size_t icu_cluster(std::string_view s) {
  std::size_t first = static_cast<std::size_t>(utf8_len(s, 0));
  icu::BreakIterator* bi = clusters();
  if (!bi) return first;
  UErrorCode st = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  utext_openUTF8(&ut, s.data(), static_cast<int64_t>(s.size()), &st);
  std::size_t n = first;
  if (U_SUCCESS(st)) {
    bi->setText(&ut, st);
    int32_t e = U_SUCCESS(st) ? bi->following(0) : icu::BreakIterator::DONE;
    if (e > 0) n = static_cast<std::size_t>(e);
  }
  utext_close(&ut);
  return std::max(n, first);
}

constexpr char cp437_high[128][4] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ",
    "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ",
    "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕",
    "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",
    "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐",
    "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±",
    "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

}  // namespace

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
  for (std::size_t i = 0; i < s.size(); i += static_cast<std::size_t>(utf8_len(s, i))) ++n;
  return n;
}

std::size_t text_cluster(std::string_view s, std::size_t at) {
  if (at >= s.size()) return 0;
  auto b = static_cast<unsigned char>(s[at]);
  if (b < 0x80 && (at + 1 == s.size() || static_cast<unsigned char>(s[at + 1]) < 0x80)) return 1;
  if (utf8_len(s, at) == 1 && b >= 0x80) return 1;  // not UTF-8
  // The valid run from at up to the next ASCII or invalid byte after the
  // first character (a cluster never runs on into one), kept short.
  std::size_t e = at + static_cast<std::size_t>(utf8_len(s, at));
  while (e < s.size() && e - at < 64) {
    auto c = static_cast<unsigned char>(s[e]);
    int len = utf8_len(s, e);
    if (c < 0x80 || len == 1) break;
    e += static_cast<std::size_t>(len);
  }
  return icu_cluster(s.substr(at, e - at));
}

int cluster_cols(std::string_view cl) {
  if (cl.size() <= 1) return static_cast<int>(cl.size());
  int w = 0;
  for (std::size_t i = 0; i < cl.size();) {
    int len = utf8_len(cl, i);
    auto b = static_cast<unsigned char>(cl[i]);
    w = std::max(w, len == 1 && b >= 0x80 ? 1 : cp_cols(decode(cl.data() + i, len)));
    i += static_cast<std::size_t>(len);
  }
  return w;
}

bool cluster_letter(std::string_view cl) {
  if (cl.empty()) return false;
  auto b = static_cast<unsigned char>(cl[0]);
  if (b < 0x80) return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
  int len = utf8_len(cl, 0);
  return len > 1 && u_isUAlphabetic(decode(cl.data(), len));
}

std::size_t text_cols(std::string_view s) {
  if (ascii(s)) return s.size();
  std::size_t w = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = text_cluster(s, i);
    w += static_cast<std::size_t>(cluster_cols(s.substr(i, n)));
    i += n;
  }
  return w;
}

std::size_t text_bytes(std::string_view s, std::size_t cols) {
  if (ascii(s)) return std::min(s.size(), cols);
  std::size_t i = 0, w = 0;
  while (i < s.size()) {
    std::size_t n = text_cluster(s, i);
    std::size_t cw = n == 1 ? 1 : static_cast<std::size_t>(cluster_cols(s.substr(i, n)));
    if (w + cw > cols) break;
    w += cw;
    i += n;
  }
  return i;
}

std::string text_padr(std::string_view s, std::size_t width) {
  std::string out(s);
  std::size_t n = text_cols(s);
  if (n < width) out.append(width - n, ' ');
  return out;
}

std::string text_padl(std::string_view s, std::size_t width) {
  std::size_t n = text_cols(s);
  std::string out(n < width ? width - n : 0, ' ');
  out += s;
  return out;
}

void text_upper(std::string& s) {
  bool wide = false;
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    wide |= static_cast<unsigned char>(ch) >= 0x80;
  }
  if (!wide) return;
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int len = utf8_len(s, i);
    if (len == 1) {
      out += s[i];
    } else {
      encode(u_toupper(decode(s.data() + i, len)), out);
    }
    i += static_cast<std::size_t>(len);
  }
  s.swap(out);
}

std::string text_nfc(std::string_view s) {
  if (ascii(s)) return std::string(s);
  UErrorCode st = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(st);
  if (U_FAILURE(st)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  // Valid runs are normalised; any other byte stays where it is.
  auto run = [&](std::size_t b, std::size_t e) {
    if (b == e) return;
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode rs = U_ZERO_ERROR;
    std::size_t mark = out.size();
    nfc->normalizeUTF8(0, icu::StringPiece(s.data() + b, static_cast<int32_t>(e - b)), sink,
                       nullptr, rs);
    if (U_FAILURE(rs)) {
      out.resize(mark);
      out.append(s, b, e - b);
    }
  };
  std::size_t b = 0;
  for (std::size_t i = 0; i < s.size();) {
    int len = utf8_len(s, i);
    if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
      run(b, i);
      out += s[i];
      b = i + 1;
    }
    i += static_cast<std::size_t>(len);
  }
  run(b, s.size());
  return out;
}

std::string text_sortkey(std::string_view s) {
  if (ascii(s)) return std::string(s);
  icu::Transliterator* tl = latin_base();
  std::string u = display_text(s);
  icu::UnicodeString us = icu::UnicodeString::fromUTF8(u);
  us.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0xdf)), icu::UnicodeString("SS"));
  if (tl) tl->transliterate(us);
  std::string key;
  us.toUTF8String(key);
  return key;
}

std::string text_fold(std::string_view s) {
  std::string key = text_sortkey(s);
  if (ascii(key)) {
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return key;
  }
  icu::UnicodeString us = icu::UnicodeString::fromUTF8(key);
  us.foldCase();
  std::string f;
  us.toUTF8String(f);
  return f;
}

const char* cp437_utf8(unsigned char b) { return b >= 0x80 ? cp437_high[b - 0x80] : "?"; }

std::string display_text(std::string_view s) {
  if (ascii(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int len = utf8_len(s, i);
    auto b = static_cast<unsigned char>(s[i]);
    if (len == 1 && b >= 0x80)
      out += cp437_utf8(b);
    else
      out.append(s, i, static_cast<std::size_t>(len));
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace kinkit

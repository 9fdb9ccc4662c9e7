/*
 * Walks text that may mix UTF-8 with other single bytes, and measures, cuts, pads and folds it.
 * utf8_len sets the size of a step, text_cluster joins steps into clusters and cluster_cols gives
 * their width, on which text_cols and text_bytes rest. Rules beyond ASCII come from one shared
 * table that rules() sets on first use and keeps for the run, so pure ASCII text returns early
 * without loading the module.
 */
#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/modules.h"
#include "platform/textmodule.h"

namespace kinkit {

namespace {

bool ascii(std::string_view s) {
  unsigned char any = 0;
  // The high bit of any byte survives the OR, so one comparison after the loop is enough; an empty
  // text counts as ASCII.
  for (char ch : s) any |= static_cast<unsigned char>(ch);
  return any < 0x80;
}

// The code point of the valid sequence of len bytes at p.
char32_t decode(const char* p, int len) {
  // Through unsigned char first, or a byte from 0x80 up would be sign-extended where char is
  // signed.
  auto b = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(p[i])); };
  if (len == 1) return b(0);
  // For C3 BC this is 3 << 6 | 0x3c, U+00FC (ü).
  if (len == 2) return ((b(0) & 0x1f) << 6) | (b(1) & 0x3f);
  if (len == 3) return ((b(0) & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f);
  return ((b(0) & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f);
}

// Appends c to out, the reverse of decode. c is not checked: it must be a code point no higher
// than U+10FFFF.
void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Without the module: a code point is a cluster of its own and one
// column, with no case, letter or normal-form rules beyond ASCII.
int plain_cols(char32_t) { return 1; }
bool plain_alpha(char32_t) { return false; }
char32_t plain_upper(char32_t c) { return c; }
// 0 leaves the choice to first_cluster, which then takes one character.
std::size_t plain_cluster(std::string_view) { return 0; }
// false makes text_nfc copy the run unchanged.
bool plain_nfc(std::string_view, std::string&) { return false; }
std::string plain_text(std::string_view s) { return std::string(s); }
// The text module's rules, loaded the first time a text needs them; the
// plain rules, with one line on standard error, when it cannot be loaded.
struct text_state {
  const textentry* rules = nullptr;
  textentry plain{};   // the plain rules, set when the module cannot be loaded
};
text_state textst;

const textentry& rules() {
  if (textst.rules) return *textst.rules;
  std::string path, why;
  void* sym = module_symbol("text", textmodule_name, textmodule_symbol, path, why);
  auto fn = reinterpret_cast<const textentry* (*)(int, const char*)>(sym);
  // A function that returns null for this ABI and version is treated like a module that did not
  // load.
  textst.rules = fn ? fn(textabi, KINKIT_VERSION) : nullptr;
  if (!textst.rules) {
    if (fn) why = "The text module " + path + " is not this program's";
    std::fprintf(stderr, "%s: %s: characters beyond ASCII are taken one column each\n",
                 program_invocation_short_name, why.c_str());
    textst.plain = {plain_cols, plain_alpha, plain_upper, plain_cluster,
                    plain_nfc,  plain_text,  plain_text};
    // Storing the plain table here too means the load is not tried again and the message appears
    // once.
    textst.rules = &textst.plain;
  }
  return *textst.rules;
}

// Columns of one code point.
int cp_cols(char32_t c) { return c < 0x300 ? 1 : rules().cols(c); }

// Bytes of the cluster at the start of the valid UTF-8 text s.
std::size_t first_cluster(std::string_view s) {
  // At least one whole character, so the loops that step by clusters move on even when the rules
  // answer 0.
  return std::max(rules().cluster(s), static_cast<std::size_t>(utf8_len(s, 0)));
}

// Indexed by byte - 0x80; an entry has room for three UTF-8 bytes and the closing null.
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
  // A sequence that would run past the end makes its lead byte a character of its own, and nothing
  // beyond left is read.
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
  // ASCII before a byte of 0x80 or more does not return here, because a combining mark may follow
  // and belong to it.
  if (b < 0x80 && (at + 1 == s.size() || static_cast<unsigned char>(s[at + 1]) < 0x80)) return 1;
  if (utf8_len(s, at) == 1 && b >= 0x80) return 1;  // not UTF-8
  // The valid run from at up to the next ASCII or invalid byte after the
  // first character (a cluster never runs on into one), kept short.
  std::size_t e = at + static_cast<std::size_t>(utf8_len(s, at));
  // The limit is tested before a character is added, so a run can reach 67 bytes: 63 and then a
  // 4-byte character.
  while (e < s.size() && e - at < 64) {
    auto c = static_cast<unsigned char>(s[e]);
    int len = utf8_len(s, e);
    if (c < 0x80 || len == 1) break;
    e += static_cast<std::size_t>(len);
  }
  return first_cluster(s.substr(at, e - at));
}

int cluster_cols(std::string_view cl) {
  if (cl.size() <= 1) return static_cast<int>(cl.size());
  int w = 0;
  for (std::size_t i = 0; i < cl.size();) {
    int len = utf8_len(cl, i);
    auto b = static_cast<unsigned char>(cl[i]);
    // The widest code point counts, not the sum: e with a combining grave is max(1, 0), one
    // column.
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
  // A byte that is not valid UTF-8 is no letter here, even if display_text shows it as one.
  return len > 1 && rules().alpha(decode(cl.data(), len));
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
    // Stops before the cluster that would pass cols: for two wide letters and cols 3, 2 + 2 is too
    // many, so only the first one's 3 bytes are returned.
    if (w + cw > cols) break;
    w += cw;
    i += n;
  }
  return i;
}

std::string text_padr(std::string_view s, std::size_t width) {
  std::string out(s);
  std::size_t n = text_cols(s);
  // Without this test the unsigned width - n would wrap to a huge count.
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
      encode(rules().upper(decode(s.data() + i, len)), out);
    }
    i += static_cast<std::size_t>(len);
  }
  s.swap(out);
}

std::string text_nfc(std::string_view s) {
  if (ascii(s)) return std::string(s);
  const textentry& tr = rules();
  std::string out;
  out.reserve(s.size());
  // Valid runs are normalised; any other byte stays where it is.
  auto run = [&](std::size_t b, std::size_t e) {
    // nfc appends its result to out itself, so when it returns false it must have added nothing,
    // or the run would appear twice.
    if (b != e && !tr.nfc(s.substr(b, e - b), out)) out.append(s, b, e - b);
  };
  std::size_t b = 0;
  for (std::size_t i = 0; i < s.size();) {
    int len = utf8_len(s, i);
    if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) {
      // The pending run goes out before the stray byte, which keeps the order; the next run begins
      // just after that byte.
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
  // display_text comes first so that latin gets valid UTF-8: byte 0x90 becomes É and then sorts as
  // E.
  return rules().latin(display_text(s));
}

std::string text_fold(std::string_view s) {
  std::string key = text_sortkey(s);
  // Folding marks can leave pure ASCII, as for Hélène, and then lower case needs no call to the
  // module.
  if (ascii(key)) {
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return key;
  }
  return rules().fold(key);
}

const char* cp437_utf8(unsigned char b) { return b >= 0x80 ? cp437_high[b - 0x80] : "?"; }

std::string display_text(std::string_view s) {
  if (ascii(s)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    int len = utf8_len(s, i);
    auto b = static_cast<unsigned char>(s[i]);
    // Only bytes outside a valid sequence are translated. Code page 437 bytes that happen to form
    // one, such as C3 BC, are kept as UTF-8 and show as ü.
    if (len == 1 && b >= 0x80)
      out += cp437_utf8(b);
    else
      out.append(s, i, static_cast<std::size_t>(len));
    i += static_cast<std::size_t>(len);
  }
  return out;
}

}  // namespace kinkit

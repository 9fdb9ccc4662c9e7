#include "import/encoding.h"

#include <cstdint>

namespace kinkit {

namespace {

// Windows-1252 0x80..0x9F; the five undefined bytes map to themselves.
const char16_t cp1252hi[32] = {
    0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
    0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};

char32_t cp1252(uint8_t b) {
  return b >= 0x80 && b < 0xA0 ? char32_t(cp1252hi[b - 0x80]) : char32_t(b);
}

// ANSEL spacing characters 0xA0..0xC8 (0: undefined).
const char16_t anselsp[41] = {
    0,      0x141, 0xD8,   0x110,  0xDE,   0xC6,   0x152,  0x2B9,
    0xB7,   0x266D, 0xAE,  0xB1,   0x1A0,  0x1AF,  0x2BC,  0,
    0x2BB,  0x142, 0xF8,   0x111,  0xFE,   0xE6,   0x153,  0x2BA,
    0x131,  0xA3,  0xF0,   0,      0x1A1,  0x1B0,  0x25A1, 0x25A0,
    0xB0,   0x2113, 0x2117, 0xA9,  0x266F, 0xBF,   0xA1,   0xDF,
    0x20AC};

// ANSEL combining marks 0xE0..0xFE, written before the letter they mark.
const char16_t anselcm[31] = {
    0x309,  0x300,  0x301,  0x302,  0x303,  0x304,  0x306,  0x307,
    0x308,  0x30C,  0x30A,  0xFE20, 0xFE21, 0x315,  0x30B,  0x310,
    0x327,  0x328,  0x323,  0x324,  0x325,  0x333,  0x332,  0x326,
    0x31C,  0x32E,  0xFE22, 0xFE23, 0,      0,      0x313};

// Latin letters with one mark, composed.
struct cmptab {
  char16_t mark;
  const char* bases;
  char16_t cmp[34];
};
const cmptab compose[] = {
    {0x0300, "AEINOUaeinou",
     {0xC0, 0xC8, 0xCC, 0x1F8, 0xD2, 0xD9, 0xE0, 0xE8, 0xEC, 0x1F9, 0xF2,
      0xF9}},
    {0x0301, "ACEGILNORSUYZacegilnorsuyz",
     {0xC1, 0x106, 0xC9, 0x1F4, 0xCD, 0x139, 0x143, 0xD3, 0x154, 0x15A,
      0xDA, 0xDD, 0x179, 0xE1, 0x107, 0xE9, 0x1F5, 0xED, 0x13A, 0x144, 0xF3,
      0x155, 0x15B, 0xFA, 0xFD, 0x17A}},
    {0x0302, "ACEGHIJOSUWYaceghijosuwy",
     {0xC2, 0x108, 0xCA, 0x11C, 0x124, 0xCE, 0x134, 0xD4, 0x15C, 0xDB,
      0x174, 0x176, 0xE2, 0x109, 0xEA, 0x11D, 0x125, 0xEE, 0x135, 0xF4,
      0x15D, 0xFB, 0x175, 0x177}},
    {0x0303, "AINOUainou",
     {0xC3, 0x128, 0xD1, 0xD5, 0x168, 0xE3, 0x129, 0xF1, 0xF5, 0x169}},
    {0x0304, "AEIOUYaeiouy",
     {0x100, 0x112, 0x12A, 0x14C, 0x16A, 0x232, 0x101, 0x113, 0x12B, 0x14D,
      0x16B, 0x233}},
    {0x0306, "AEGIOUaegiou",
     {0x102, 0x114, 0x11E, 0x12C, 0x14E, 0x16C, 0x103, 0x115, 0x11F, 0x12D,
      0x14F, 0x16D}},
    {0x0307, "ACEGIOZacegoz",
     {0x226, 0x10A, 0x116, 0x120, 0x130, 0x22E, 0x17B, 0x227, 0x10B, 0x117,
      0x121, 0x22F, 0x17C}},
    {0x0308, "AEIOUYaeiouy",
     {0xC4, 0xCB, 0xCF, 0xD6, 0xDC, 0x178, 0xE4, 0xEB, 0xEF, 0xF6, 0xFC,
      0xFF}},
    {0x030A, "AUau",
     {0xC5, 0x16E, 0xE5, 0x16F}},
    {0x030B, "OUou",
     {0x150, 0x170, 0x151, 0x171}},
    {0x030C, "ACDEGHIKLNORSTUZacdeghijklnorstuz",
     {0x1CD, 0x10C, 0x10E, 0x11A, 0x1E6, 0x21E, 0x1CF, 0x1E8, 0x13D, 0x147,
      0x1D1, 0x158, 0x160, 0x164, 0x1D3, 0x17D, 0x1CE, 0x10D, 0x10F, 0x11B,
      0x1E7, 0x21F, 0x1D0, 0x1F0, 0x1E9, 0x13E, 0x148, 0x1D2, 0x159, 0x161,
      0x165, 0x1D4, 0x17E}},
    {0x0326, "STst",
     {0x218, 0x21A, 0x219, 0x21B}},
    {0x0327, "CEGKLNRSTcegklnrst",
     {0xC7, 0x228, 0x122, 0x136, 0x13B, 0x145, 0x156, 0x15E, 0x162, 0xE7,
      0x229, 0x123, 0x137, 0x13C, 0x146, 0x157, 0x15F, 0x163}},
    {0x0328, "AEIOUaeiou",
     {0x104, 0x118, 0x12E, 0x1EA, 0x172, 0x105, 0x119, 0x12F, 0x1EB, 0x173}},
};

char32_t compose1(char32_t base, char32_t mark) {
  if (base >= 0x80) return 0;
  for (const auto& t : compose) {
    if (t.mark != mark) continue;
    for (int i = 0; t.bases[i]; ++i)
      if (char32_t(uint8_t(t.bases[i])) == base) return t.cmp[i];
    return 0;
  }
  return 0;
}

struct decoder {
  std::string_view in;
  gedtext& out;
  int line = 1;
  void bad() {
    if (out.nbad++ == 0) out.badln = line;
  }
  void put(char32_t c) {
    if (c == '\n') ++line;
    pututf8(out.txt, c);
  }
};

void dcutf8(decoder& d, size_t i) {
  const auto* s = reinterpret_cast<const uint8_t*>(d.in.data());
  size_t n = d.in.size();
  while (i < n) {
    uint8_t b = s[i];
    if (b < 0x80) {
      if (b == '\n') ++d.line;
      d.out.txt.push_back(char(b));
      ++i;
      continue;
    }
    int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    char32_t c = len == 4 ? b & 0x07 : len == 3 ? b & 0x0F : b & 0x1F;
    bool ok = len > 0 && i + len <= n && b < 0xF5;
    for (int k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (ok) {
      static const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
      ok = c >= least[len] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    }
    if (ok) {
      d.out.txt.append(d.in.substr(i, len));
      i += len;
    } else {
      d.bad();
      d.put(cp1252(b));
      ++i;
    }
  }
}

void dc8bit(decoder& d, size_t i) {
  const auto* s = reinterpret_cast<const uint8_t*>(d.in.data());
  for (; i < d.in.size(); ++i) {
    if (s[i] >= 0x80) d.bad();
    d.put(cp1252(s[i]));
  }
}

void dcansi(decoder& d, size_t i) {
  const auto* s = reinterpret_cast<const uint8_t*>(d.in.data());
  for (; i < d.in.size(); ++i) d.put(cp1252(s[i]));
}

void dcansel(decoder& d, size_t i) {
  const auto* s = reinterpret_cast<const uint8_t*>(d.in.data());
  size_t n = d.in.size();
  while (i < n) {
    // Marks before a letter: compose the first where Unicode has a letter
    // for it, keep the others as combining marks after it.
    char32_t marks[8];
    int nm = 0;
    while (i < n && s[i] >= 0xE0 && s[i] <= 0xFE) {
      char32_t m = anselcm[s[i] - 0xE0];
      if (m == 0) d.bad();
      else if (nm < 8) marks[nm++] = m;
      ++i;
    }
    char32_t c = 0;
    bool have = i < n;
    if (have) {
      uint8_t b = s[i++];
      if (b < 0x80) c = b;
      else if (b >= 0xA0 && b <= 0xC8 && anselsp[b - 0xA0]) c = anselsp[b - 0xA0];
      else {
        d.bad();
        c = 0xFFFD;
      }
    }
    if (!have || c == '\n' || c == '\r') {   // marks with nothing to mark
      for (int k = 0; k < nm; ++k) d.put(marks[k]);
      if (have) d.put(c);
      continue;
    }
    int k = 0;
    if (nm > 0) {
      if (char32_t cc = compose1(c, marks[0])) {
        c = cc;
        k = 1;
      }
    }
    d.put(c);
    for (; k < nm; ++k) d.put(marks[k]);
  }
}

void dcutf16(decoder& d, size_t i, bool be) {
  const auto* s = reinterpret_cast<const uint8_t*>(d.in.data());
  size_t n = d.in.size();
  auto unit = [&](size_t p) -> char32_t {
    return be ? char32_t(s[p] << 8 | s[p + 1]) : char32_t(s[p + 1] << 8 | s[p]);
  };
  while (i + 1 < n) {
    char32_t c = unit(i);
    i += 2;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      d.bad();
      c = 0xFFFD;
    }
    d.put(c);
  }
  if (i < n) d.bad();   // an odd byte at the end
}

bool ieq(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The value of "1 CHAR ..." within the header (the lines before the
// second level-0 line), read from the raw bytes.
std::string headchar(std::string_view raw) {
  size_t p = 0;
  bool first = true;
  while (p < raw.size()) {
    size_t e = raw.find_first_of("\r\n", p);
    if (e == std::string_view::npos) e = raw.size();
    std::string_view ln = raw.substr(p, e - p);
    p = e + 1;
    size_t a = ln.find_first_not_of(" \t");
    if (a == std::string_view::npos) continue;
    ln.remove_prefix(a);
    if (ln[0] == '0' && (ln.size() == 1 || ln[1] == ' ')) {
      if (!first) break;
      first = false;
      continue;
    }
    if (ln.size() > 7 && ln[0] == '1' && ln[1] == ' ' && ieq(ln.substr(2, 4), "CHAR") &&
        ln[6] == ' ') {
      std::string_view v = ln.substr(7);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      return std::string(v);
    }
  }
  return {};
}

}  // namespace

void pututf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

gedcs gedcsdetect(std::string_view raw, std::string* declared, bool* unknown) {
  if (declared) declared->clear();
  if (unknown) *unknown = false;
  auto at = [&](size_t i) { return i < raw.size() ? uint8_t(raw[i]) : 0x100; };
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return gedcs::utf8;
  if (at(0) == 0xFF && at(1) == 0xFE) return gedcs::utf16le;
  if (at(0) == 0xFE && at(1) == 0xFF) return gedcs::utf16be;
  if (at(0) == '0' && at(1) == 0) return gedcs::utf16le;   // no mark, but "0" of HEAD
  if (at(0) == 0 && at(1) == '0') return gedcs::utf16be;
  std::string v = headchar(raw);
  if (declared) *declared = v;
  if (v.empty() || ieq(v, "UTF-8") || ieq(v, "UTF8") || ieq(v, "UNICODE")) return gedcs::utf8;
  if (ieq(v, "ASCII")) return gedcs::ascii;
  if (ieq(v, "ANSEL")) return gedcs::ansel;
  if (ieq(v, "ANSI") || ieq(v, "WINDOWS-1252") || ieq(v, "CP1252") || ieq(v, "ISO-8859-1") ||
      ieq(v, "LATIN1"))
    return gedcs::ansi;
  if (unknown) *unknown = true;
  return gedcs::utf8;
}

gedtext geddecode(std::string_view raw) {
  gedtext t;
  t.cs = gedcsdetect(raw, &t.declared, &t.unknown);
  t.txt.reserve(raw.size() + raw.size() / 8);
  decoder d{raw, t};
  size_t i = 0;
  switch (t.cs) {
    case gedcs::utf8:
      if (raw.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
      dcutf8(d, i);
      break;
    case gedcs::utf16le:
    case gedcs::utf16be:
      if ((uint8_t(raw[0]) == 0xFF && uint8_t(raw[1]) == 0xFE) ||
          (uint8_t(raw[0]) == 0xFE && uint8_t(raw[1]) == 0xFF))
        i = 2;
      dcutf16(d, i, t.cs == gedcs::utf16be);
      break;
    case gedcs::ascii: dc8bit(d, 0); break;
    case gedcs::ansel: dcansel(d, 0); break;
    case gedcs::ansi: dcansi(d, 0); break;
  }
  return t;
}

}  // namespace kinkit

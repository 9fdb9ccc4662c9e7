#include "import/encoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/text.h"

namespace kinkit {

namespace {

// A single-byte set as iconv decodes it: the UTF-8 of each byte, n == 0 where
// the set leaves the byte undefined.
struct sbchar {
  char u[11];
  uint8_t n;
};

}  // namespace

struct sbtable : std::array<sbchar, 256> {};

namespace {

// The tables one decode has made so far, by name (null: the set has no table).
using sbtables = std::map<std::string, std::shared_ptr<const sbtable>>;

// The table of the set iconv knows as `name`, or nullptr when iconv does not
// know it, it is not single-byte, or it does not write GEDCOM's own
// characters as ASCII does. Each table is made once into made.
const sbtable* sbload(sbtables& made, const std::string& name) {
  auto [it, added] = made.try_emplace(name);
  if (!added) return it->second.get();
  // Only names of our own making reach iconv; nothing with "/" (conversion
  // suffixes) or other punctuation.
  if (name.empty() || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "abcdefghijklmnopqrstuvwxyz0123456789-_.:") !=
                          std::string::npos)
    return nullptr;
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == iconv_t(-1)) return nullptr;
  auto t = std::make_shared<sbtable>();
  bool single = true;
  for (int b = 0; b < 256 && single; ++b) {
    sbchar& c = (*t)[size_t(b)];
    c.n = 0;
    char in = char(b);
    char* ip = &in;
    size_t il = 1;
    char* op = c.u;
    size_t ol = sizeof c.u;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) {
      if (errno == EINVAL) single = false;  // the first byte of a longer sequence
      continue;
    }
    if (iconv(cd, nullptr, nullptr, &op, &ol) == size_t(-1)) continue;  // a held character
    c.n = uint8_t(op - c.u);
    // C1 controls never stand in genealogy text: taken as undefined.
    if (c.n == 2 && uint8_t(c.u[0]) == 0xC2 && uint8_t(c.u[1]) < 0xA0) c.n = 0;
  }
  iconv_close(cd);
  if (!single) return nullptr;
  std::string_view own = "\n\r\t @_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (char ch : own) {
    const sbchar& c = (*t)[uint8_t(ch)];
    if (c.n != 1 || c.u[0] != ch) return nullptr;
  }
  it->second = std::move(t);
  return it->second.get();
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
  char bases[35];
  char16_t cmp[34];
};
constexpr cmptab compose[] = {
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
  std::string& out;
  const sbtable* cp1252;  // for the bytes the set does not define (null: U+FFFD)
  int line = 1;
  int nbad = 0;
  int badln = 0;
  void bad() {
    if (nbad++ == 0) badln = line;
  }
  void put(char32_t c) {
    if (c == '\n') ++line;
    pututf8(out, c);
  }
  // A byte the file's set does not define, read as code page 1252.
  void put1252(uint8_t b) {
    bad();
    if (cp1252 != nullptr && (*cp1252)[b].n != 0)
      out.append((*cp1252)[b].u, (*cp1252)[b].n);
    else
      put(0xFFFD);
  }
};

void dcutf8(decoder& d, size_t i) {
  const auto* s = reinterpret_cast<const uint8_t*>(d.in.data());
  size_t n = d.in.size();
  while (i < n) {
    uint8_t b = s[i];
    if (b < 0x80) {
      if (b == '\n') ++d.line;
      d.out.push_back(char(b));
      ++i;
      continue;
    }
    if (int len = utf8_len(d.in, i); len > 1) {
      d.out.append(d.in.substr(i, len));
      i += len;
    } else {
      d.put1252(b);
      ++i;
    }
  }
}

void dcsingle(decoder& d, const sbtable& t) {
  for (char ch : d.in) {
    const sbchar& c = t[uint8_t(ch)];
    if (c.n == 0) {
      d.put1252(uint8_t(ch));
      continue;
    }
    if (ch == '\n') ++d.line;
    d.out.append(c.u, c.n);
  }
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

// A name in capitals without blanks, hyphens and underscores.
std::string csnorm(std::string_view v) {
  std::string n;
  for (char c : v) {
    if (c == ' ' || c == '\t' || c == '-' || c == '_') continue;
    n.push_back(c >= 'a' && c <= 'z' ? char(c - 32) : c);
  }
  return n;
}

bool digits(std::string_view s) {
  return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == std::string::npos;
}

// What the header says of the character set: "1 CHAR", the "2 VERS" below it
// and "1 LANG", read from the raw bytes of the lines before the second
// level-0 line.
struct headinfo {
  std::string chr, vers, lang;
  size_t end = std::string_view::npos;  // one past the line end of that second level-0 line
};

headinfo headscan(std::string_view raw) {
  headinfo h;
  size_t p = 0;
  bool first = true, inchar = false, havechr = false;
  while (p < raw.size()) {
    size_t e = raw.find_first_of("\r\n", p);
    if (e == std::string_view::npos) e = raw.size();
    std::string_view ln = gedtrim(raw.substr(p, e - p));
    p = e + 1;
    size_t sp = ln.find(' ');
    // The second level-0 line ends the header, for sure once its line end is read.
    auto second0 = [&] {
      if (first) {
        first = false;
        return false;
      }
      if (e < raw.size()) h.end = p;
      return true;
    };
    if (ln.empty() || sp == std::string_view::npos) {
      if (ln == "0" && second0()) break;
      continue;
    }
    std::string_view lvl = ln.substr(0, sp), rest = gedtrim(ln.substr(sp + 1));
    size_t tsp = rest.find(' ');
    std::string_view tag = rest.substr(0, tsp);
    std::string_view val = tsp == std::string_view::npos ? "" : gedtrim(rest.substr(tsp + 1));
    if (lvl == "0") {
      if (second0()) break;
    } else if (lvl == "1") {
      inchar = ieq(tag, "CHAR") && !havechr;
      if (inchar) {
        havechr = true;
        h.chr = val;
      }
      if (ieq(tag, "LANG") && h.lang.empty()) h.lang = val;
    } else if (lvl == "2" && inchar && ieq(tag, "VERS") && h.vers.empty()) {
      h.vers = val;
    }
  }
  return h;
}

// Windows code pages by language: GEDCOM's language names and ISO 639 codes.
// Any other language is 1252.
constexpr struct {
  char cp[5];
  char langs[160];
} langcps[] = {
    {"1250",
     "ALBANIAN BOSNIAN CROATIAN CZECH HUNGARIAN POLISH ROMANIAN SERBOCROA SERBOCROATIAN "
     "SLOVAK SLOVENE SLOVENIAN SORBIAN WENDIC SQ BS HR CS HU PL RO SK SL"},
    {"1251",
     "BELARUSIAN BELORUSIAN BULGARIAN CHURCHSLAVIC MACEDONIAN RUSSIAN SERB SERBIAN UKRAINIAN "
     "BE BG MK RU SR UK"},
    {"1253", "GREEK EL"},
    {"1254", "TURKISH AZERBAIJANI TR AZ"},
    {"1255", "HEBREW YIDDISH HE YI"},
    {"1256", "ARABIC PERSIAN URDU AR FA UR"},
    {"1257", "ESTONIAN LATVIAN LITHUANIAN ET LV LT"},
    {"1258", "VIETNAMESE VI"},
    {"874", "THAI TH"},
};

// The Windows code page of ANSI: the one "2 VERS" names (1250, CP1250,
// Windows-1250), else the language's, else 1252.
std::string ansicp(const headinfo& h, sbtables& tabs) {
  std::string v = csnorm(h.vers);
  for (std::string_view pre : {"WINDOWS", "CP", "ANSI"})
    if (v.rfind(pre, 0) == 0) v.erase(0, pre.size());
  if (digits(v) && sbload(tabs, "CP" + v)) return "CP" + v;
  std::string_view l = gedtrim(h.lang);
  size_t cut = l.find_first_of("-_");  // "pl-PL": the language code
  if (cut == 2 || cut == 3) l = l.substr(0, cut);
  std::string n = csnorm(l);
  if (!n.empty())
    for (const auto& lc : langcps) {
      std::string_view all = lc.langs;
      for (size_t p = 0; p < all.size();) {
        size_t e = all.find(' ', p);
        if (e == std::string_view::npos) e = all.size();
        if (all.substr(p, e - p) == n) return std::string("CP") + lc.cp;
        p = e + 1;
      }
    }
  return "CP1252";
}

// The iconv name of a single-byte set named by CHAR (normalized as n).
std::string sbname(const headinfo& h, const std::string& n, sbtables& tabs) {
  auto is = [&](std::initializer_list<std::string_view> names) {
    for (std::string_view x : names)
      if (n == x) return true;
    return false;
  };
  auto numbered = [&](std::string_view pre) {
    return n.size() > pre.size() && n.rfind(pre, 0) == 0 && digits(n.substr(pre.size()));
  };
  if (is({"IBMPC", "IBMDOS", "MSDOS"})) return "CP437";
  if (is({"ANSI", "IBMWINDOWS", "WINDOWS"})) return ansicp(h, tabs);
  if (is({"MACINTOSH", "MAC", "MACROMAN"})) return "MACINTOSH";
  // Files that say Latin-1 are as a rule written in its Windows superset.
  if (is({"ISO88591", "ISO8859", "LATIN1"})) return "CP1252";
  if (is({"ASCII", "USASCII"})) return "ASCII";
  if (numbered("ISO8859")) return "ISO-8859-" + n.substr(7);
  for (std::string_view pre : {"WINDOWS", "CP", "IBM"})
    if (numbered(pre)) return "CP" + n.substr(pre.size());
  if (numbered("LATIN")) return n;
  std::string w(gedtrim(h.chr));  // as written, for the other names iconv knows
  for (char& c : w)
    if (c == ' ') c = '-';
  return w;
}

}  // namespace

std::string_view gedtrim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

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

namespace {

// gedcsdetect, the tables it makes kept in tabs; the header read (h.end: how much of raw it took).
headinfo csdetect(std::string_view raw, gedtext& t, sbtables& tabs) {
  t.cs = gedcs::utf8;
  t.declared.clear();
  t.cpname.clear();
  t.unknown = false;
  headinfo h;
  auto at = [&](size_t i) { return i < raw.size() ? uint8_t(raw[i]) : 0x100; };
  h.end = raw.size() >= 3 ? 3 : std::string_view::npos;  // a mark or UTF-16: its first bytes tell
  if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return h;
  t.cs = gedcs::utf16le;
  if (at(0) == 0xFF && at(1) == 0xFE) return h;
  if (at(0) == '0' && at(1) == 0) return h;  // no mark, but "0" of HEAD
  t.cs = gedcs::utf16be;
  if (at(0) == 0xFE && at(1) == 0xFF) return h;
  if (at(0) == 0 && at(1) == '0') return h;
  t.cs = gedcs::utf8;
  h = headscan(raw);
  t.declared = h.chr;
  std::string n = csnorm(h.chr);
  if (n.empty() || n == "UTF8" || n == "UNICODE" || n == "CP65001") return h;
  if (n == "ANSEL") {
    t.cs = gedcs::ansel;
    return h;
  }
  std::string cp = sbname(h, n, tabs);
  if (sbload(tabs, cp) == nullptr) {
    t.unknown = true;
    return h;
  }
  t.cs = gedcs::single;
  t.cpname = cp;
  return h;
}

void dcany(decoder& d, gedcs cs, const sbtable* sb) {
  switch (cs) {
    case gedcs::utf8: dcutf8(d, 0); break;
    case gedcs::utf16le:
    case gedcs::utf16be: dcutf16(d, 0, cs == gedcs::utf16be); break;
    case gedcs::ansel: dcansel(d, 0); break;
    case gedcs::single: dcsingle(d, *sb); break;
  }
}

bool ascii(std::string_view s) {
  for (char c : s)
    if (uint8_t(c) >= 0x80) return false;
  return true;
}

}  // namespace

void gedcsdetect(std::string_view raw, gedtext& t) {
  sbtables tabs;
  csdetect(raw, t, tabs);
}

size_t gedheadlen(std::string_view raw) {
  gedtext t;
  sbtables tabs;
  return csdetect(raw, t, tabs).end;
}

namespace {

// The bytes of a byte-order mark that raw, in set cs, begins with.
size_t marklen(gedcs cs, std::string_view raw) {
  if (cs == gedcs::utf8) return raw.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  if (cs != gedcs::utf16le && cs != gedcs::utf16be) return 0;
  return raw.substr(0, 2) == "\xFF\xFE" || raw.substr(0, 2) == "\xFE\xFF" ? 2 : 0;
}

}  // namespace

gedtext geddecode(std::string_view raw) {
  gedtext t;
  sbtables tabs;
  csdetect(raw, t, tabs);
  t.txt.reserve(raw.size() + raw.size() / 8);
  decoder d{raw.substr(marklen(t.cs, raw)), t.txt, sbload(tabs, "CP1252")};
  dcany(d, t.cs, t.cs == gedcs::single ? sbload(tabs, t.cpname) : nullptr);
  t.nbad = d.nbad;
  t.badln = d.badln;
  t.txt = text_nfc(t.txt);  // one form for every text: a letter and its accent as one
  return t;
}

geddec gedlndec(std::string_view raw, gedtext& t) {
  sbtables tabs;
  csdetect(raw, t, tabs);
  geddec d;
  d.cs = t.cs;
  sbload(tabs, "CP1252");
  d.cp1252 = tabs["CP1252"];
  for (int b : {'\n', '\r'}) d.eol[b] = char(b);
  if (t.cs == gedcs::single) {
    d.sb = tabs[t.cpname];
    for (int b = 0; b < 256; ++b) {
      const sbchar& c = (*d.sb)[size_t(b)];
      if (c.n == 1 && (c.u[0] == '\n' || c.u[0] == '\r')) d.eol[b] = c.u[0];
      if (b < 0x80 && (c.n != 1 || c.u[0] != char(b))) d.ascii = false;
    }
  }
  if (t.cs == gedcs::utf8) d.skip = marklen(t.cs, raw);
  return d;
}

std::string_view geddecln(const geddec& dc, std::string_view s, std::string& buf, int& nbad) {
  if (dc.ascii && ascii(s)) return s;
  buf.clear();
  decoder d{s, buf, dc.cp1252.get()};
  dcany(d, dc.cs, dc.sb.get());
  nbad += d.nbad;
  if (!ascii(buf)) buf = text_nfc(buf);
  return buf;
}

}  // namespace kinkit

#include "import/dates.h"

#include <string>
#include <vector>

namespace kinkit {

namespace {

enum class calnd { greg, fren, hebr };

const char* const gmos[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const fmos[13] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                              "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
const char* const hmos[13] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                              "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};

int monthof(const std::string& w, calnd c) {
  const char* const* t = c == calnd::greg ? gmos : c == calnd::fren ? fmos : hmos;
  int n = c == calnd::greg ? 12 : 13;
  for (int i = 0; i < n; ++i)
    if (w == t[i]) return i + 1;
  return 0;
}

bool number(const std::string& w, int maxdigits, int& v) {
  if (w.empty() || int(w.size()) > maxdigits) return false;
  v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

int daysin(int month, calnd c) {
  static const int g[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return c == calnd::greg ? g[month - 1] : 30;
}

// day month year [BC]: the words of one date.
bool onedate(const std::vector<std::string>& w, calnd c, geddate& d) {
  size_t n = w.size();
  bool bc = false;
  if (n > 0 &&
      (w[n - 1] == "B.C." || w[n - 1] == "BC" || w[n - 1] == "BCE" || w[n - 1] == "B.C.E.")) {
    bc = true;
    --n;
  }
  if (n < 1 || n > 3) return false;
  std::string y = w[n - 1];
  if (size_t sl = y.find('/'); sl != std::string::npos) {  // dual year 1750/51
    int dummy;
    if (!number(y.substr(sl + 1), 4, dummy)) return false;
    y.resize(sl);
  }
  int yr, mo = 0, dy = 0;
  if (!number(y, 4, yr) || yr == 0) return false;
  if (bc) yr = -yr;
  if (yr > 2047 || yr < -2048) return false;
  if (n >= 2 && (mo = monthof(w[n - 2], c)) == 0) return false;
  if (n == 3 && (!number(w[0], 2, dy) || dy < 1 || dy > daysin(mo, c))) return false;
  d = geddate{yr, mo, dy};
  return true;
}

}  // namespace

bool gedrddate(std::string_view val, geddate& d) {
  std::string s(val);
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
    if (ch == '\t') ch = ' ';
  }
  if (size_t p = s.find('('); p != std::string::npos) s.resize(p);  // INT .. (phrase)
  calnd c = calnd::greg;
  std::vector<std::string> w;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    if (s.compare(i, 3, "@#D") == 0) {  // calendar escape, may hold a blank
      size_t e = s.find('@', i + 3);
      if (e == std::string::npos) return false;
      std::string cal = s.substr(i + 3, e - i - 3);
      if (cal == "FRENCH R")
        c = calnd::fren;
      else if (cal == "HEBREW")
        c = calnd::hebr;
      else if (cal != "GREGORIAN" && cal != "JULIAN")
        return false;
      i = e + 1;
      continue;
    }
    size_t e = s.find(' ', i);
    if (e == std::string::npos) e = s.size();
    w.push_back(s.substr(i, e - i));
    i = e;
  }
  // The calendar keywords of GEDCOM 7, before the qualifier or after it.
  auto calword = [&c](std::vector<std::string>& v) {
    if (v.empty()) return;
    if (v[0] == "FRENCH_R")
      c = calnd::fren;
    else if (v[0] == "HEBREW")
      c = calnd::hebr;
    else if (v[0] != "GREGORIAN" && v[0] != "JULIAN")
      return;
    v.erase(v.begin());
  };
  calword(w);
  if (w.empty()) return false;
  const std::string& q = w[0];
  std::vector<std::string> first;
  if (q == "ABT" || q == "EST" || q == "CAL" || q == "BEF" || q == "AFT" || q == "INT" ||
      q == "TO") {
    first.assign(w.begin() + 1, w.end());
  } else if (q == "BET" || q == "FROM") {
    const char* stop = q == "BET" ? "AND" : "TO";
    for (size_t k = 1; k < w.size() && w[k] != stop; ++k) first.push_back(w[k]);
  } else {
    first = w;
  }
  calword(first);
  return onedate(first, c, d);
}

date4 pkdate(const geddate& d) {
  uint32_t v = (uint32_t(d.year) & 0xFFF) << 12 | (uint32_t(d.month) & 0x1F) << 7 |
               (uint32_t(d.day) & 0x1F) << 2;
  date4 r;
  r.byte1date = uint8_t(v >> 16);
  r.byte2date = uint8_t(v >> 8);
  r.byte3date = uint8_t(v);
  return r;
}

}  // namespace kinkit

#include "import/dates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace kinkit {

namespace {

enum class calnd { greg, fren, hebr };

constexpr char gmos[12][5] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr char fmos[13][5] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM",
                              "FLOR", "PRAI", "MESS", "THER", "FRUC", "COMP"};
constexpr char hmos[13][5] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                              "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};

int monthof(const std::string& w, calnd c) {
  const char(*t)[5] = c == calnd::greg ? gmos : c == calnd::fren ? fmos : hmos;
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

int gregdays(int month) {
  static const int g[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return g[month - 1];
}

// The Gregorian date of a Julian day number.
void jdngreg(long j, geddate& g) {
  long a = j + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
  long d = (4 * c + 3) / 1461, e = c - 1461 * d / 4, m = (5 * e + 2) / 153;
  g.day = int(e - (153 * m + 2) / 5 + 1);
  g.month = int(m + 3 - 12 * (m / 10));
  g.year = int(100 * b + d - 4800 + m / 10);
}

// French Republican: year I began on 22 September 1792 (day 2375840); years
// III, VII, XI and XV had six complementary days, later years the leap rule
// of the Gregorian calendar.
bool frleap(long y) { return y <= 15 ? y % 4 == 3 : y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

long frnewyear(long y) {
  long j = 2375840;
  for (long k = 1; k < y; ++k) j += frleap(k) ? 366 : 365;
  return j;
}

// Hebrew: the new year from the mean conjunction of Tishri and the rules
// that keep it off certain weekdays, counted from the epoch (7 October 3761
// BCE, Julian; day number 347998).
long hebelapsed(long y) {
  long months = (235 * y - 234) / 19;
  long parts = 12084 + 13753 * months;
  long days = 29 * months + parts / 25920;
  return (3 * (days + 1)) % 7 < 3 ? days + 1 : days;
}

long hebnewyear(long y) {
  long ny0 = hebelapsed(y - 1), ny1 = hebelapsed(y), ny2 = hebelapsed(y + 1);
  long delay = ny2 - ny1 == 356 ? 2 : ny1 - ny0 == 382 ? 1 : 0;
  return 347998 + ny1 + delay;
}

bool hebleap(long y) { return (7 * y + 1) % 19 < 7; }

// Days of Hebrew month m (GEDCOM order, Tishri first) of year y; 0 when the
// year has no such month (Adar Sheni outside a leap year).
int hebdays(long y, int m) {
  long len = hebnewyear(y + 1) - hebnewyear(y);
  switch (m) {
    case 2: return len % 10 == 5 ? 30 : 29;  // Cheshvan, long in a complete year
    case 3: return len % 10 == 3 ? 29 : 30;  // Kislev, short in a deficient year
    case 6: return hebleap(y) ? 30 : 29;     // Adar, Adar I in a leap year
    case 7: return hebleap(y) ? 29 : 0;      // Adar Sheni
    default: return m == 1 || m == 5 || m == 8 || m == 10 || m == 12 ? 30 : 29;
  }
}

// A French Republican or Hebrew date made Gregorian. Without a day the
// month's first day gives month and year; without a month the Gregorian year
// holding most of it; both then count as about.
bool convcal(calnd c, long y, int m, int d, geddate& g) {
  if (y < 1 || y > (c == calnd::fren ? 300 : 6000)) return false;
  if (m == 0) {
    g.year = int(c == calnd::fren ? y + 1792 : y - 3760);
    g.month = g.day = 0;
  } else {
    int len = c == calnd::fren ? (m < 13 ? 30 : frleap(y) ? 6 : 5) : hebdays(y, m);
    if (len == 0 || d > len) return false;
    long j = c == calnd::fren ? frnewyear(y) + (m - 1) * 30 : hebnewyear(y);
    if (c == calnd::hebr)
      for (int k = 1; k < m; ++k) j += hebdays(y, k);
    jdngreg(j + (d == 0 ? 0 : d - 1), g);
    if (d == 0) g.day = 0;
  }
  if ((m == 0 || d == 0) && g.q == dq_none) g.q = dq_about;
  return g.year >= -2048 && g.year <= 2047 && g.year != 0;
}

// day month year [BC]: the words of one date in the GEDCOM grammar.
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
  if (n >= 2 && (mo = monthof(w[n - 2], c)) == 0) return false;
  if (n == 3 && (!number(w[0], 2, dy) || dy < 1)) return false;
  if (c != calnd::greg) return !bc && convcal(c, yr, mo, dy, d);
  if (bc) yr = -yr;
  if (yr > 2047 || yr < -2048) return false;
  if (n == 3 && dy > gregdays(mo)) return false;
  d.year = yr;
  d.month = mo;
  d.day = dy;
  return true;
}

dtform gedcom(const std::string& val, geddate& d) {
  std::string s(val);
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
    if (ch == '\t') ch = ' ';
  }
  bool unsure = false;                                   // "(?)" after the date
  if (size_t p = s.find('('); p != std::string::npos) {  // INT .. (phrase)
    unsure = s.compare(p, 3, "(?)") == 0;
    s.resize(p);
  }
  calnd c = calnd::greg;
  bool julian = false;
  std::vector<std::string> w;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    if (s.compare(i, 3, "@#D") == 0) {  // calendar escape, may hold a blank
      size_t e = s.find('@', i + 3);
      if (e == std::string::npos) return dt_none;
      std::string cal = s.substr(i + 3, e - i - 3);
      if (cal == "FRENCH R")
        c = calnd::fren;
      else if (cal == "HEBREW")
        c = calnd::hebr;
      else if (cal == "JULIAN")
        julian = true;
      else if (cal != "GREGORIAN")
        return dt_none;
      i = e + 1;
      continue;
    }
    size_t e = s.find(' ', i);
    if (e == std::string::npos) e = s.size();
    w.push_back(s.substr(i, e - i));
    i = e;
  }
  // The calendar keywords of GEDCOM 7, before the qualifier or after it.
  auto calword = [&](std::vector<std::string>& v) {
    if (v.empty()) return;
    if (v[0] == "FRENCH_R")
      c = calnd::fren;
    else if (v[0] == "HEBREW")
      c = calnd::hebr;
    else if (v[0] == "JULIAN")
      julian = true;
    else if (v[0] != "GREGORIAN")
      return;
    v.erase(v.begin());
  };
  calword(w);
  if (w.empty()) return dt_none;
  const std::string& q = w[0];
  std::vector<std::string> first;
  uint8_t qc = dq_none;
  if (q == "ABT" || q == "EST" || q == "CAL" || q == "BEF" || q == "AFT" || q == "INT" ||
      q == "TO" || q == "FROM") {
    qc = q == "ABT"   ? dq_about
         : q == "EST" ? dq_estimated
         : q == "CAL" ? dq_calculated
         : q == "BEF" ? dq_before
         : q == "AFT" ? dq_after
         : q == "TO"  ? dq_before    // a period that ends on the date
         : q == "FROM" ? dq_between  // a period that begins on it, with or without its end
                      : dq_none;
    size_t k = 1;
    for (; k < w.size() && !(q == "FROM" && w[k] == "TO"); ++k) first.push_back(w[k]);
  } else if (q == "BET") {
    size_t k = 1;
    for (; k < w.size() && w[k] != "AND"; ++k) first.push_back(w[k]);
    if (k + 1 >= w.size()) return dt_none;
    qc = dq_between;
  } else {
    first = w;
  }
  calword(first);
  geddate r;
  r.q = qc;
  if (!onedate(first, c, r)) return dt_none;
  if (unsure && r.q == dq_none) r.q = dq_about;
  d = r;
  return c != calnd::greg ? dt_calendar : julian ? dt_julian : dt_gedcom;
}

// ---- free forms ----

// One row per language: month names (alternatives after '|'; any prefix of
// three letters or more names the month where no other month shares it),
// weekdays, and the words of qualifiers and ranges. Words are written folded
// (small letters, no accents, no dots), as fold() leaves the text. The
// texts are held in place, so the table needs no relocation and stays
// read-only.
struct dtlang {
  char codes[32];  // header LANG names and ISO codes
  bool dmy;        // numeric dates day first
  char mos[12][24];
  char wkdays[112];
  char about[56], before[24], after[24], calc[24], est[24];
  char betw[24], andw[24], from[24], to[24];
  char filler[24];  // words that stand between the parts ("de", "of")
};

constexpr dtlang dtlangs[] = {
    {.codes = "english en eng",
     .dmy = false,
     .mos = {"january", "february", "march", "april", "may", "june", "july", "august",
             "september|sept", "october", "november", "december"},
     .wkdays =
         "monday tuesday wednesday thursday friday saturday sunday mon tue tues wed thu thur thurs "
         "fri sat sun",
     .about = "about abt circa ca c approx approximately around",
     .before = "before bef",
     .after = "after aft",
     .calc = "calculated calc cal",
     .est = "estimated est",
     .betw = "between bet btw",
     .andw = "and",
     .from = "from",
     .to = "to until",
     .filler = "the of on in"},
    {.codes = "german deutsch de deu ger",
     .dmy = true,
     .mos = {"januar|jaenner|janner", "februar|feber", "marz|maerz", "april", "mai", "juni", "juli",
             "august", "september", "oktober", "november", "dezember"},
     .wkdays = "montag dienstag mittwoch donnerstag freitag samstag sonnabend sonntag",
     .about = "um etwa ca circa ungefahr zirka",
     .before = "vor",
     .after = "nach",
     .calc = "berechnet errechnet",
     .est = "geschatzt",
     .betw = "zwischen",
     .andw = "und",
     .from = "von ab",
     .to = "bis",
     .filler = "am den im"},
    {.codes = "french francais fr fra fre",
     .dmy = true,
     .mos = {"janvier", "fevrier", "mars", "avril", "mai", "juin", "juillet", "aout", "septembre",
             "octobre", "novembre", "decembre"},
     .wkdays = "lundi mardi mercredi jeudi vendredi samedi dimanche",
     .about = "vers environ env ca circa",
     .before = "avant av",
     .after = "apres ap",
     .calc = "calcule",
     .est = "estime",
     .betw = "entre",
     .andw = "et",
     .from = "de du depuis",
     .to = "a au jusqu",
     .filler = "le l"},
    {.codes = "dutch nederlands nl nld dut",
     .dmy = true,
     .mos = {"januari", "februari", "maart|mrt", "april", "mei", "juni", "juli", "augustus",
             "september", "oktober", "november", "december"},
     .wkdays = "maandag dinsdag woensdag donderdag vrijdag zaterdag zondag",
     .about = "omstreeks omstr ongeveer ca circa rond",
     .before = "voor",
     .after = "na",
     .calc = "berekend",
     .est = "geschat",
     .betw = "tussen",
     .andw = "en",
     .from = "van vanaf",
     .to = "tot",
     .filler = "op"},
    {.codes = "spanish espanol es spa",
     .dmy = true,
     .mos = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
             "septiembre|setiembre", "octubre", "noviembre", "diciembre"},
     .wkdays = "lunes martes miercoles jueves viernes sabado domingo",
     .about = "hacia aproximadamente aprox cerca ca circa",
     .before = "antes",
     .after = "despues",
     .calc = "calculado",
     .est = "estimado",
     .betw = "entre",
     .andw = "y",
     .from = "desde de",
     .to = "hasta a",
     .filler = "de del el"},
    {.codes = "italian italiano it ita",
     .dmy = true,
     .mos = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto",
             "settembre", "ottobre", "novembre", "dicembre"},
     .wkdays = "lunedi martedi mercoledi giovedi venerdi sabato domenica",
     .about = "circa ca verso intorno",
     .before = "prima",
     .after = "dopo",
     .calc = "calcolato",
     .est = "stimato",
     .betw = "tra fra",
     .andw = "e",
     .from = "dal da",
     .to = "al a",
     .filler = "il del di al nel"},
    {.codes = "portuguese portugues pt por",
     .dmy = true,
     .mos = {"janeiro", "fevereiro", "marco", "abril", "maio", "junho", "julho", "agosto",
             "setembro", "outubro", "novembro", "dezembro"},
     .wkdays = "segunda terca quarta quinta sexta sabado domingo feira",
     .about = "cerca aproximadamente aprox ca circa",
     .before = "antes",
     .after = "depois",
     .calc = "calculado",
     .est = "estimado",
     .betw = "entre",
     .andw = "e",
     .from = "de desde",
     .to = "a ate",
     .filler = "de do em"},
    {.codes = "swedish svenska sv swe",
     .dmy = true,
     .mos = {"januari", "februari", "mars", "april", "maj", "juni", "juli", "augusti", "september",
             "oktober", "november", "december"},
     .wkdays = "mandag tisdag onsdag torsdag fredag lordag sondag",
     .about = "omkring omk ca cirka circa",
     .before = "fore",
     .after = "efter",
     .calc = "beraknad",
     .est = "uppskattad",
     .betw = "mellan",
     .andw = "och",
     .from = "fran",
     .to = "till",
     .filler = "den"},
    {.codes = "danish dansk da dan",
     .dmy = true,
     .mos = {"januar", "februar", "marts", "april", "maj", "juni", "juli", "august", "september",
             "oktober", "november", "december"},
     .wkdays = "mandag tirsdag onsdag torsdag fredag lordag sondag",
     .about = "omkring omkr ca cirka circa",
     .before = "for",
     .after = "efter",
     .calc = "beregnet",
     .est = "anslaet",
     .betw = "mellem",
     .andw = "og",
     .from = "fra",
     .to = "til",
     .filler = "den"},
    {.codes = "norwegian norsk no nor nb nn",
     .dmy = true,
     .mos = {"januar", "februar", "mars", "april", "mai", "juni", "juli", "august", "september",
             "oktober", "november", "desember"},
     .wkdays = "mandag tirsdag onsdag torsdag fredag lordag sondag",
     .about = "omkring omkr ca cirka circa",
     .before = "for",
     .after = "etter",
     .calc = "beregnet",
     .est = "anslatt",
     .betw = "mellom",
     .andw = "og",
     .from = "fra",
     .to = "til",
     .filler = "den"},
};

enum wrole : unsigned {
  w_about = 1,
  w_before = 2,
  w_after = 4,
  w_calc = 8,
  w_est = 16,
  w_betw = 32,
  w_and = 64,
  w_from = 128,
  w_to = 256,
  w_filler = 512,
  w_wkday = 1024,
  w_bc = 2048,
};

// Calls fn with each word of a list of words separated by blanks or '|'.
template <class F>
void eachword(std::string_view l, F fn) {
  for (size_t p = 0; p < l.size();) {
    size_t e = l.find_first_of(" |", p);
    if (e == std::string_view::npos) e = l.size();
    fn(l.substr(p, e - p));
    p = e + 1;
  }
}

}  // namespace

dtindex mkdtindex() {
  dtindex m;
  for (const dtlang& l : dtlangs) {
    const char* lists[] = {l.about, l.before, l.after, l.calc,   l.est,   l.betw,
                           l.andw,  l.from,   l.to,    l.filler, l.wkdays};
    for (unsigned k = 0; k < std::size(lists); ++k)
      eachword(lists[k], [&](std::string_view w) { m[std::string(w)].roles |= 1u << k; });
    for (int mo = 1; mo <= 12; ++mo)
      eachword(l.mos[mo - 1], [&](std::string_view n) {
        for (size_t len = 3; len <= n.size(); ++len) {
          int& v = m[std::string(n.substr(0, len))].month;
          v = v == 0 || v == mo ? mo : -1;
        }
      });
  }
  for (const char* w : {"bc", "bce", "vchr", "fkr"}) m[w].roles |= w_bc;
  return m;
}

namespace {

dtword wordof(const dtindex& ix, const std::string& w) {
  auto it = ix.find(w);
  return it == ix.end() ? dtword{} : it->second;
}

unsigned roles(const dtindex& ix, const std::string& w) { return wordof(ix, w).roles; }

// The month a word names in any language, 0 for none or more than one.
int freemonth(const dtindex& ix, const std::string& w) { return std::max(wordof(ix, w).month, 0); }

uint8_t qualof(unsigned r) {
  return r & w_about    ? dq_about
         : r & w_before ? dq_before
         : r & w_after  ? dq_after
         : r & w_calc   ? dq_calculated
         : r & w_est    ? dq_estimated
                        : dq_none;
}

// Small letters without accents: ASCII and Latin-1 letters folded, combining
// marks dropped, a no-break space made a blank.
std::string fold(std::string_view v) {
  static const char l1[] =
      "aaaaaaaceeeeiiiidnooooo*ouuuuyts"   // U+00C0..U+00DF
      "aaaaaaaceeeeiiiidnooooo*ouuuuyty";  // U+00E0..U+00FF
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) {
    uint8_t c = uint8_t(v[i]);
    uint8_t n = i + 1 < v.size() ? uint8_t(v[i + 1]) : 0;
    if (c == 0xC3 && n >= 0x80 && n <= 0xBF) {
      s += l1[n - 0x80];
      ++i;
    } else if (c == 0xC2 && n == 0xA0) {
      s += ' ';
      ++i;
    } else if ((c == 0xCC && n >= 0x80) || (c == 0xCD && n < 0xB0 && n >= 0x80)) {
      ++i;  // U+0300..U+036F
    } else {
      s += c >= 'A' && c <= 'Z' ? char(c + 32) : c == '\t' ? ' ' : char(c);
    }
  }
  return s;
}

struct dtok {
  enum { word, num, nums } k = word;
  std::string w;                           // a word, dots removed
  int v = 0, digits = 0;                   // a number
  bool ord = false;                        // a number marked as a day (9th, 1er, 9.)
  int part[3] = {}, pdig[3] = {}, np = 0;  // a numeric date 9/11/1841, 1841-11-09
  char sep = 0;
};

bool isdig(char c) { return c >= '0' && c <= '9'; }
bool isletter(char c) { return (c >= 'a' && c <= 'z') || uint8_t(c) >= 0x80; }

// Splits one blank-separated piece into tokens; false when it holds
// something no date has.
bool tokens(std::string p, std::vector<dtok>& out) {
  while (!p.empty() && (p.back() == ',' || p.back() == ';')) p.pop_back();
  if (p.empty()) return true;
  size_t i = 0;
  while (i < p.size() && isdig(p[i])) ++i;
  if (i > 0) {
    std::string rest = p.substr(i);
    int v = 0;
    if (!number(p.substr(0, i), 4, v)) return false;
    dtok t;
    t.k = dtok::num;
    t.v = v;
    t.digits = int(i);
    if (rest.empty()) {
      out.push_back(t);
      return true;
    }
    char s = rest[0];
    if ((s == '/' || s == '.' || s == '-') && rest.size() > 1 && isdig(rest[1])) {
      t.k = dtok::nums;
      t.sep = s;
      t.part[0] = v;
      t.pdig[0] = int(i);
      t.np = 1;
      size_t j = i;
      while (j < p.size()) {
        if (p[j] != s || t.np == 3) return false;
        size_t b = ++j;
        while (j < p.size() && isdig(p[j])) ++j;
        if (j == b || j - b > 4) return false;
        number(p.substr(b, j - b), 4, t.part[t.np]);
        t.pdig[t.np++] = int(j - b);
      }
      out.push_back(t);
      return true;
    }
    const char* const ords[] = {".",   "st", "nd", "rd", "th", "er",       "re",       "e",
                                "eme", "o",  "a",  ":e", ":a", "\xc2\xba", "\xc2\xaa", "\xc2\xb0"};
    for (const char* o : ords)
      if (rest == o ||
          (rest.size() > 1 && rest.back() == '.' && rest.substr(0, rest.size() - 1) == o)) {
        t.ord = i <= 2;  // "1841." ends a year
        out.push_back(t);
        return true;
      }
    return false;
  }
  // A word, up to a digit (c1841).
  size_t j = 0;
  std::string w;
  while (j < p.size() && !isdig(p[j])) {
    if (p[j] != '.' && p[j] != '\'') {
      if (!isletter(p[j])) return false;
      w += p[j];
    }
    ++j;
  }
  if (!w.empty()) {
    dtok t;
    t.w = w;
    out.push_back(t);
  }
  return j == p.size() || tokens(p.substr(j), out);  // the digits end the piece
}

bool validday(int y, int m, int d) {
  return y != 0 && m >= 1 && m <= 12 && d >= 0 && d <= gregdays(m);
}

// The date of the tokens of one date: day, month and year in the orders
// people write them.
bool freeone(const std::vector<dtok>& t, bool dmy, const dtindex& ix, geddate& d) {
  std::vector<dtok> c;
  bool bc = false;
  for (const dtok& x : t) {
    if (x.k != dtok::word) {
      c.push_back(x);
      continue;
    }
    unsigned r = roles(ix, x.w);
    if (int m = freemonth(ix, x.w); m != 0 && !(r & (w_filler | w_wkday))) {
      dtok mt;
      mt.v = m;
      mt.w = "";
      c.push_back(mt);
    } else if (r & w_bc) {
      bc = true;
    } else if (!(r & (w_filler | w_wkday))) {
      return false;
    }
  }
  int y = 0, m = 0, dy = 0;
  if (c.size() == 1 && c[0].k == dtok::nums) {
    const dtok& n = c[0];
    if (n.np == 3 && n.pdig[0] >= 3) {  // 1841-11-09, 1841/11/09
      y = n.part[0], m = n.part[1], dy = n.part[2];
    } else if (n.np == 3 && n.pdig[2] >= 3) {
      int a = n.part[0], b = n.part[1];
      if (a > 12 || a == b || (dmy && b <= 12))
        dy = a, m = b;
      else if (b > 12)
        m = a, dy = b;
      else
        return false;  // 9/11/1841: September or November
      y = n.part[2];
    } else if (n.np == 2 && n.pdig[0] >= 3 && n.sep == '-') {  // 1841-11
      y = n.part[0], m = n.part[1];
    } else if (n.np == 2 && n.pdig[0] >= 3 && n.sep == '/' && n.pdig[1] <= 2) {  // 1750/51
      y = n.part[0];
    } else if (n.np == 2 && n.pdig[0] <= 2 && n.pdig[1] >= 3) {  // 11/1841
      m = n.part[0], y = n.part[1];
    } else {
      return false;
    }
    if (dy < 1 && n.np == 3) return false;
  } else {
    int mi = -1;
    for (size_t k = 0; k < c.size(); ++k)
      if (c[k].k == dtok::word) {
        if (mi >= 0) return false;
        mi = int(k);
      } else if (c[k].k == dtok::nums) {
        // only a dual year stands beside other parts
        if (!(c[k].np == 2 && c[k].sep == '/' && c[k].pdig[0] >= 3 && c[k].pdig[1] <= 2))
          return false;
        c[k].k = dtok::num;
        c[k].v = c[k].part[0];
        c[k].digits = c[k].pdig[0];
      }
    auto yearish = [](const dtok& n) { return !n.ord && (n.digits >= 3 || n.v > 31); };
    std::vector<dtok> b(c.begin(), mi < 0 ? c.end() : c.begin() + mi);
    std::vector<dtok> a(mi < 0 ? c.end() : c.begin() + mi + 1, c.end());
    if (mi < 0) {
      if (b.size() != 1 || b[0].ord) return false;
      y = b[0].v;
    } else {
      m = c[size_t(mi)].v;
      if (b.size() == 1 && a.size() == 1) {  // 9 November 1841, 1841 November 9
        if (!a[0].ord && !yearish(b[0]))
          dy = b[0].v, y = a[0].v;
        else if (yearish(b[0]) && !yearish(a[0]))
          y = b[0].v, dy = a[0].v;
        else
          return false;
      } else if (b.empty() && a.size() == 2) {  // November 9, 1841
        if (yearish(a[0]) || a[1].ord) return false;
        dy = a[0].v, y = a[1].v;
      } else if (b.empty() && a.size() == 1) {  // November 1841
        if (a[0].ord) return false;
        y = a[0].v;
      } else if (b.size() == 1 && a.empty() && yearish(b[0])) {  // 1841 November
        y = b[0].v;
      } else {
        return false;
      }
      if (dy == 0 && (b.size() + a.size()) == 2) return false;
    }
  }
  if (bc) y = -y;
  if (y == 0 || y > 2047 || y < -2048) return false;
  if (m != 0 && !validday(y, m, dy)) return false;
  if (m == 0 && dy != 0) return false;
  d.year = y;
  d.month = m;
  d.day = dy;
  return true;
}

dtform freeform(std::string_view val, bool dmy, const dtindex& ix, geddate& d) {
  std::string s = fold(val);
  if (s.find('@') != std::string::npos) return dt_none;
  uint8_t q = dq_none;
  if (size_t p = s.find('('); p != std::string::npos) {
    if (s.compare(p, 3, "(?)") == 0) q = dq_about;
    s.resize(p);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '?')) {
    if (s.back() == '?') q = dq_about;
    s.pop_back();
  }
  // A hyphen between digits joins a numeric date (1841-11-09); any other
  // parts words (9-Nov-1841, segunda-feira). One that opens or closes a
  // number (-50, 1841-) is a sign or a range left open: not read.
  auto gap = [&](size_t i) { return i >= s.size() || s[i] == ' ' || s[i] == ','; };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '-') continue;
    const bool dl = i > 0 && isdig(s[i - 1]), dr = i + 1 < s.size() && isdig(s[i + 1]);
    if ((dr && (i == 0 || gap(i - 1))) || (dl && gap(i + 1))) return dt_none;
    if (!(dl && dr)) s[i] = ' ';
  }
  std::vector<dtok> t;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ' || s[i] == ',' || s[i] == ';') {
      ++i;
      continue;
    }
    size_t e = s.find_first_of(" ,;", i);
    if (e == std::string::npos) e = s.size();
    if (!tokens(s.substr(i, e - i), t)) return dt_none;
    i = e;
  }
  // Leading words: weekday, fillers, a qualifier, or the word that opens a
  // range (only unqualified: "cerca de 1841" is about, not a range).
  size_t i = 0;
  unsigned range = 0;
  for (; i < t.size() && t[i].k == dtok::word; ++i) {
    unsigned r = roles(ix, t[i].w);
    if (freemonth(ix, t[i].w) != 0 && !(r & (w_filler | w_wkday))) break;
    if (qualof(r) != dq_none && q == dq_none) {
      q = qualof(r);
    } else if (q == dq_none && (r & (w_betw | w_from))) {
      // "fra" opens "fra .. e" (Italian) and "fra .. til" (Danish)
      range = (r & w_betw ? unsigned{w_and} : 0u) | (r & w_from ? unsigned{w_to} : 0u);
      ++i;
      break;
    } else if (!(r & (w_filler | w_wkday | w_about | w_before | w_after | w_calc | w_est))) {
      break;
    }
  }
  std::vector<dtok> first;
  size_t k = i;
  for (; k < t.size(); ++k) {
    if (range && t[k].k == dtok::word && (roles(ix, t[k].w) & range) && !first.empty()) break;
    first.push_back(t[k]);
  }
  if (range == w_and && k + 1 >= t.size()) return dt_none;  // between needs its end
  if (range && k + 1 < t.size()) q = dq_between;
  geddate r;
  if (!freeone(first, dmy, ix, r)) return dt_none;
  r.q = q;
  d = r;
  return dt_free;
}

}  // namespace

dtform gedrddate(std::string_view val, geddate& d, const dtindex& ix, bool dmy) {
  std::string s(val);
  if (dtform f = gedcom(s, d)) return f;
  return freeform(s, dmy, ix, d);
}

bool dmylang(std::string_view lang) {
  std::string l = fold(lang);
  while (!l.empty() && l.back() == ' ') l.pop_back();
  while (!l.empty() && l.front() == ' ') l.erase(l.begin());
  if (size_t cut = l.find_first_of("-_"); cut != std::string::npos) l.resize(cut);  // "de-AT"
  for (const dtlang& r : dtlangs) {
    bool is = false;
    eachword(r.codes, [&](std::string_view c) { is = is || c == l; });
    if (is) return r.dmy;
  }
  return false;
}

date4 pkdate(const geddate& d) {
  uint32_t v = (uint32_t(d.year) & 0xFFF) << 12 | (uint32_t(d.month) & 0x1F) << 7 |
               (uint32_t(d.day) & 0x1F) << 2;
  date4 r;
  r.byte1date = uint8_t(v >> 16);
  r.byte2date = uint8_t(v >> 8);
  r.byte3date = uint8_t(v);
  r.byte4date = d.q;
  return r;
}

}  // namespace kinkit

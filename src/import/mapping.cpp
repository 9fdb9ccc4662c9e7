#include "import/mapping.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "import/dates.h"
#include "platform/text.h"

namespace kinkit {

bool cututf8(std::string& s, size_t n) {
  if (s.size() <= n) return false;
  size_t e = 0;  // whole grapheme clusters only
  for (size_t k; e < s.size() && e + (k = text_cluster(s, e)) <= n;) e += k;
  s.resize(e);
  return true;
}

namespace {

constexpr size_t nmtxlg = namelg - 2;  // 19 bytes of name text
constexpr size_t nttxlg = notelg - 2;  // 254 bytes of note text

// "@@" stands for one "@" in GEDCOM text.
std::string unesc(std::string_view v) {
  std::string s;
  s.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    s.push_back(v[i]);
    if (v[i] == '@' && i + 1 < v.size() && v[i + 1] == '@') ++i;
  }
  return s;
}

// Words of a name or place: control characters become blanks, runs of blanks
// one blank, none at either end.
std::string words(std::string_view v) {
  std::string s;
  for (char c : unesc(v)) {
    bool sp = uint8_t(c) < 0x20 || c == ' ' || c == 0x7F;
    if (sp) {
      if (!s.empty() && s.back() != ' ') s.push_back(' ');
    } else {
      s.push_back(c);
    }
  }
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> r;
  size_t p = 0;
  while (true) {
    size_t e = s.find(sep, p);
    r.push_back(s.substr(p, e == std::string::npos ? std::string::npos : e - p));
    if (e == std::string::npos) break;
    p = e + 1;
  }
  return r;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

// RESN PRIVACY or CONFIDENTIAL, alone or in a list ("CONFIDENTIAL, LOCKED").
bool privresn(std::string_view v) {
  std::string u = upper(std::string(v));
  for (const char* w : {"PRIVACY", "CONFIDENTIAL"})
    for (size_t p = u.find(w); p != std::string::npos; p = u.find(w, p + 1)) {
      size_t e = p + std::string_view(w).size();
      bool start = p == 0 || u[p - 1] == ' ' || u[p - 1] == ',';
      bool end = e == u.size() || u[e] == ' ' || u[e] == ',';
      if (start && end) return true;
    }
  return false;
}

struct famc {
  int mrin;
  bool birth;
  int lnno;
};

// Gives a container's memory back (clear() would keep it).
template <class C>
void drop(C& c) {
  C().swap(c);
}

struct mapper {
  const gedfile& f;
  impdb& db;
  gedlog& log;

  std::unordered_map<std::string_view, int> pix{}, fix{}, nix{};  // rin, mrin, line index
  std::vector<int> pln{0}, fln{0};                                // line index of each record
  std::unordered_map<std::string, int> nmix{};
  std::unordered_map<std::string, uint16_t> ntix{};  // note bytes: first notes record
  std::unordered_map<std::string, uint16_t> ntref{};  // NOTE records named: first notes record
  std::unordered_map<int, std::string> ntrec{};       // NOTE record line: its bytes

  std::vector<std::vector<std::pair<int, int>>> fams{};  // per person: mrin, line
  std::vector<std::vector<famc>> famcs{};
  std::vector<int> famcln{};                      // line of the chosen parents
  std::vector<bool> dated{};                      // db.life's born is a birth date, not a christening's
  geddate last{};                                           // the date event() read last
  bool dmy = false;                                         // numeric dates day first (LANG)
  const dtindex dtix = mkdtindex();                         // the free forms' words
  std::string npart{};                                      // prefix and suffix of the name read last
  int nameln = 0;                                           // its line
  std::vector<std::vector<std::pair<int, int>>> chil{};     // per family: rin, line
  std::vector<std::vector<std::pair<int, int>>> childof{};  // per person: mrin, line
  std::vector<int> stamp{};                                 // per person: the family naming it last

  gedln ln(int i) const { return f.ln(size_t(i)); }
  int end(int i) const { return f.lns[size_t(i)].end; }   // without splitting the line

  template <class F>
  void eachsub(int i, F fn) const {
    for (int c = i + 1, e = end(i); c < e; c = end(c)) fn(c, ln(c));
  }

  std::string xr(std::string_view id) const {
    std::string s(1, '@');
    s += id;
    s += '@';
    return s;
  }

  int nameno(std::string t, int lnno) {
    if (t.empty()) return 0;
    std::string whole = t;
    if (cututf8(t, nmtxlg)) log.add(lnno, "text cut to 19 bytes", whole);
    auto [it, added] = nmix.try_emplace(t, int(db.names.size()));
    if (added) db.names.push_back(t);
    return it->second;
  }

  // The record a pointer value names, or 0 (reported) when none.
  int resolve(const std::unordered_map<std::string_view, int>& ix, const gedln& l) {
    std::string_view id = gedptr(l.val);
    if (id.empty()) {
      log.add(l.lnno, "not a pointer: line ignored",
              std::string(l.tag) + " " + std::string(gedtrim(l.val)));
      return 0;
    }
    if (id == "VOID") return 0;  // the null pointer of GEDCOM 7
    auto it = ix.find(id);
    if (it == ix.end()) {
      log.add(l.lnno, "dangling pointer: no such record", xr(id));
      return 0;
    }
    return it->second;
  }

  void index();
  void person(int rin);
  void name(int i, indvstr& r);
  void nameparts(indvstr& r);
  bool event(int i, eventstr& e);  // true when it holds a readable date
  geddate firstdate(int i) const;
  void place(const gedln& l, eventstr& e);
  void family(int mrin);
  void notes(int rin);
  std::string notebytes(int i);
  void spouses();
  void parents();
  void cycles();
  void children();
  void ids();

  // The look-ups of identifiers, names and notes, given back once every
  // record is built, before the chains are.
  void built() {
    drop(pix), drop(fix), drop(nix), drop(nmix), drop(ntix), drop(ntref), drop(ntrec), drop(stamp);
  }
  // What the chains were built from, given back before the map table is made.
  void spent() {
    drop(famcs), drop(famcln), drop(dated), drop(chil), drop(childof);
  }
};

void mapper::index() {
  std::unordered_map<std::string_view, int> seen;  // identifier: line of its record
  for (int i = 0; i < int(f.lns.size()); i = end(i)) {
    const gedln& l = ln(i);
    if (!l.xref.empty()) {
      auto [it, added] = seen.try_emplace(l.xref, l.lnno);
      if (!added)
        log.add(l.lnno, "duplicate identifier: pointers keep to the first record",
                xr(l.xref) + " (first at line " + std::to_string(it->second) + ")");
    }
    if (l.tag == "INDI") {
      pln.push_back(i);
      if (!l.xref.empty()) pix.try_emplace(l.xref, int(pln.size()) - 1);
    } else if (l.tag == "FAM") {
      fln.push_back(i);
      if (!l.xref.empty()) fix.try_emplace(l.xref, int(fln.size()) - 1);
    } else if ((l.tag == "NOTE" || l.tag == "SNOTE") && !l.xref.empty()) {
      nix.try_emplace(l.xref, i);
    }
  }
}

void mapper::name(int i, indvstr& r) {
  const gedln& l = ln(i);
  std::string v = words(l.val);
  std::string given, sur, rest, npfx, nsfx;
  size_t a = v.find('/');
  if (a == std::string::npos) {
    given = v;
  } else {
    size_t b = v.find('/', a + 1);
    given = v.substr(0, a);
    sur = v.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos) rest = std::string(gedtrim(v.substr(b + 1)));
  }
  std::string g, s;
  eachsub(i, [&](int, const gedln& c) {
    if (c.tag == "GIVN" && g.empty()) g = words(c.val);
    if (c.tag == "SURN" && s.empty()) s = words(c.val);
    if (c.tag == "NPFX" && npfx.empty()) npfx = words(c.val);
    if (c.tag == "NSFX" && nsfx.empty()) nsfx = words(c.val);
  });
  if (a == std::string::npos || gedtrim(v).empty()) {  // name pieces instead of slashes
    if (!s.empty()) sur = s;
    if (!g.empty() && (!s.empty() || gedtrim(given).empty())) given = g;
  }
  sur = std::string(gedtrim(sur));
  given = std::string(gedtrim(given));
  // The prefix written before the given names too ("Dr. John /Smith/") is
  // taken once; the suffix is NSFX, else the words after the surname.
  if (!npfx.empty() && given.rfind(npfx, 0) == 0 &&
      (given.size() == npfx.size() || given[npfx.size()] == ' '))
    given = std::string(gedtrim(given.substr(npfx.size())));
  if (nsfx.empty()) nsfx = rest;
  npart = npfx.empty() || nsfx.empty() ? npfx + nsfx : npfx + " " + nsfx;
  nameln = l.lnno;
  std::vector<std::string> gw;
  for (const std::string& w : split(given, ' '))
    if (!w.empty()) gw.push_back(w);
  if (gw.size() > 3) {
    std::string drop;
    for (size_t k = 3; k < gw.size(); ++k) drop += (drop.empty() ? "" : " ") + gw[k];
    log.add(l.lnno, "given names after the third dropped", drop);
    gw.resize(3);
  }
  // Surname stored positive (shown in capitals), given names positive (as written).
  r.sname = int16_t(nameno(sur, l.lnno));
  int16_t* gn[3] = {&r.gname1, &r.gname2, &r.gname3};
  for (size_t k = 0; k < gw.size(); ++k) *gn[k] = int16_t(nameno(gw[k], l.lnno));
}

// The name's prefix and suffix: the title when the person has none, else
// after the last given name that has room for them.
void mapper::nameparts(indvstr& r) {
  if (npart.empty()) return;
  if (r.title == 0) {
    r.title = int16_t(nameno(npart, nameln));
  } else {
    int16_t* gn[3] = {&r.gname3, &r.gname2, &r.gname1};
    int16_t* room = nullptr;
    for (int16_t* g : gn)
      if (*g > 0 && db.names[size_t(*g)].size() + 1 + npart.size() <= nmtxlg) {
        room = g;
        break;
      }
    if (room)
      *room = int16_t(nameno(db.names[size_t(*room)] + " " + npart, nameln));
    else
      log.add(nameln, "name prefix or suffix dropped: no room in title or given names", npart);
  }
  npart.clear();
}

void mapper::place(const gedln& l, eventstr& e) {
  std::vector<std::string> parts = split(words(l.val), ',');
  if (parts.size() > 4) {
    for (size_t k = 4; k < parts.size(); ++k) (parts[3] += ',') += parts[k];
    parts.resize(4);
  }
  int16_t* px[4] = {&e.plx1, &e.plx2, &e.plx3, &e.plx4};
  // All parts stored positive: the third (the state) then shows in capitals.
  for (size_t k = 0; k < parts.size(); ++k)
    *px[k] = int16_t(nameno(std::string(gedtrim(parts[k])), l.lnno));
}

bool mapper::event(int i, eventstr& e) {
  bool havedt = false, havepl = false, readable = false;
  eachsub(i, [&](int, const gedln& c) {
    if (c.tag == "DATE" && !havedt && !gedtrim(c.val).empty()) {
      havedt = true;
      geddate d;
      dtform how = gedrddate(c.val, d, dtix, dmy);
      impdts& n = db.dts;
      ++(how == dt_none ? n.left : how == dt_free ? n.free : how == dt_calendar ? n.cal : n.ged);
      if (how == dt_julian) ++n.julian;
      if ((readable = how != dt_none)) {
        e.evdate = pkdate(d);
        last = d;
      } else {
        log.add(c.lnno, "unreadable date left out", std::string(gedtrim(c.val)));
      }
    } else if (c.tag == "PLAC" && !havepl && !gedtrim(c.val).empty()) {
      havepl = true;
      place(c, e);
    }
  });
  return readable;
}

// The first readable date under line i (year 0: none); nothing reported.
geddate mapper::firstdate(int i) const {
  geddate d;
  eachsub(i, [&](int, const gedln& c) {
    if (c.tag == "DATE" && d.year == 0 && !gedrddate(c.val, d, dtix, dmy)) d = {};
  });
  return d;
}

bool blank(const eventstr& e) {
  const date4& d = e.evdate;
  return (d.byte1date | d.byte2date | d.byte3date | d.byte4date) == 0 && e.plx1 == 0 &&
         e.plx2 == 0 && e.plx3 == 0 && e.plx4 == 0;
}

void mapper::person(int rin) {
  int i = pln[size_t(rin)];
  indvstr& r = db.indv[size_t(rin)];
  r.sex = ' ';
  implife& lf = db.life[size_t(rin)];
  // The first CHR and BURI; a baptism (BAPM, or BAPT as some programs
  // write it) stands in for a christening and a cremation for a burial
  // when there is none, or none with a date or place.
  int chr = -1, bapm = -1, buri = -1, crem = -1;
  bool named = false, sexed = false, birt = false, deat = false, titled = false;
  eachsub(i, [&](int c, const gedln& l) {
    if (l.tag == "DEAT" || l.tag == "BURI" || l.tag == "CREM") lf.dead = true;
    if (l.tag == "RESN" && privresn(l.val)) lf.resn = true;
    if (l.tag == "CHR" && chr < 0) chr = c;
    if ((l.tag == "BAPM" || l.tag == "BAPT") && bapm < 0) bapm = c;
    if (l.tag == "BURI" && buri < 0) buri = c;
    if (l.tag == "CREM" && crem < 0) crem = c;
    if (l.tag == "TITL") {
      std::string t = words(l.val);
      if (t.empty()) return;
      if (!titled)
        r.title = int16_t(nameno(t, l.lnno));
      else
        log.add(l.lnno, "further title dropped", t);
      titled = true;
    } else if (l.tag == "NAME") {
      if (!named)
        name(c, r);
      else
        log.add(l.lnno, "further name dropped", words(l.val));
      named = true;
    } else if (l.tag == "SEX" && !sexed) {
      sexed = true;
      std::string_view v = gedtrim(l.val);
      char s = v.empty() ? ' ' : v[0];
      r.sex = (s == 'M' || s == 'm') ? 'M' : (s == 'F' || s == 'f') ? 'F' : ' ';
    } else if (l.tag == "BIRT" && !birt) {
      birt = true;
      if (event(c, r.birth)) {
        dated[size_t(rin)] = true;
        lf.born = last;
      }
    } else if (l.tag == "DEAT" && !deat) {
      deat = true;
      event(c, r.death);
    } else if (l.tag == "FAMS") {
      if (int m = resolve(fix, l)) fams[size_t(rin)].push_back({m, l.lnno});
    } else if (l.tag == "FAMC") {
      if (int m = resolve(fix, l)) {
        bool birth = false;
        eachsub(c, [&](int, const gedln& p) {
          if (p.tag == "PEDI" && upper(std::string(gedtrim(p.val))) == "BIRTH") birth = true;
        });
        famcs[size_t(rin)].push_back({m, birth, l.lnno});
      }
    }
  });
  auto fill = [&](eventstr& e, int first, int other) {
    if (first >= 0) event(first, e);
    if (other >= 0 && blank(e)) event(other, e);
  };
  fill(r.chrstn, chr, bapm);
  fill(r.burial, buri, crem);
  nameparts(r);
  // Living or not goes by the birth, else the christening or baptism.
  for (int c : {chr, bapm})
    if (lf.born.year == 0 && c >= 0) lf.born = firstdate(c);
  notes(rin);
}

// The bytes of one note: each line the line-start marker 1, the text, a 0
// that ends the piece; blank lines at either end left out.
std::string mapper::notebytes(int i) {
  std::vector<std::string> lines{unesc(ln(i).val)};
  eachsub(i, [&](int, const gedln& c) {
    if (c.tag == "CONT")
      lines.push_back(unesc(c.val));
    else if (c.tag == "CONC")
      lines.back() += unesc(c.val);
  });
  for (std::string& s : lines)
    for (char& ch : s)
      if (uint8_t(ch) < 0x20 || ch == 0x7F) ch = ' ';
  auto empty = [](const std::string& s) { return gedtrim(s).empty(); };
  while (!lines.empty() && empty(lines.back())) lines.pop_back();
  size_t k = 0;
  while (k < lines.size() && empty(lines[k])) ++k;
  std::string bytes;
  for (; k < lines.size(); ++k) {
    bytes.push_back('\1');
    bytes += empty(lines[k]) ? std::string(" ") : lines[k];
    bytes.push_back('\0');
  }
  return bytes;
}

void mapper::notes(int rin) {
  std::vector<int> src;  // line of each note's text
  std::string refs;      // the NOTE records named, when the notes are all such
  bool shared = true;
  eachsub(pln[size_t(rin)], [&](int c, const gedln& l) {
    if (l.tag != "NOTE" && l.tag != "SNOTE") return;
    if (gedptr(l.val).empty()) {
      shared = false;
      src.push_back(c);
    } else if (int j = resolve(nix, l)) {
      src.push_back(j);
      refs += std::to_string(j) + ' ';
    }
  });
  if (src.empty()) return;
  // Persons who name the same NOTE records share their notes records, found
  // without joining the text again.
  uint16_t* byref = nullptr;
  if (shared) {
    auto [it, added] = ntref.try_emplace(refs, uint16_t(0));
    if (!added) {
      db.indv[size_t(rin)].notes = it->second;
      return;
    }
    byref = &it->second;
  }
  std::string bytes;
  for (int j : src) {
    if (ln(j).lvl == 0) {
      auto [it, added] = ntrec.try_emplace(j);
      if (added) it->second = notebytes(j);
      bytes += it->second;
    } else {
      bytes += notebytes(j);
    }
  }
  if (bytes.empty()) return;
  bytes.pop_back();  // the end of the text ends the last piece
  auto [it, added] = ntix.try_emplace(bytes, uint16_t(0));
  if (added) {
    it->second = uint16_t(db.notes.size());
    for (size_t p = 0; p < bytes.size(); p += nttxlg) {
      std::array<uint8_t, notelg> rec{};
      size_t n = std::min(nttxlg, bytes.size() - p);
      std::copy_n(bytes.data() + p, n, rec.data() + 2);
      if (p + n < bytes.size()) {
        size_t next = db.notes.size() + 1;
        rec[0] = uint8_t(next & 0xFF);
        rec[1] = uint8_t(next >> 8);
      }
      db.notes.push_back(rec);
    }
  }
  db.indv[size_t(rin)].notes = it->second;
  if (byref) *byref = it->second;
}

void mapper::family(int mrin) {
  famstr& fr = db.fam[size_t(mrin)];
  bool marr = false;
  eachsub(fln[size_t(mrin)], [&](int c, const gedln& l) {
    bool hu = l.tag == "HUSB", wi = l.tag == "WIFE", ch = l.tag == "CHIL";
    if (hu || wi || ch) {
      int rin = resolve(pix, l);
      if (rin == 0) return;
      if (stamp[size_t(rin)] == mrin) {
        log.add(l.lnno, "family names a person twice: line ignored", std::string(gedtrim(l.val)));
        return;
      }
      int16_t& slot = hu ? fr.hu : fr.wif;
      if (!ch && slot != 0) {
        log.add(l.lnno,
                hu ? "second husband of a family ignored" : "second wife of a family ignored",
                std::string(gedtrim(l.val)));
        return;
      }
      stamp[size_t(rin)] = mrin;
      if (ch) {
        chil[size_t(mrin)].push_back({rin, l.lnno});
        childof[size_t(rin)].push_back({mrin, l.lnno});
      } else {
        slot = int16_t(rin);
      }
    } else if (l.tag == "MARR" && !marr) {
      marr = true;
      event(c, fr.mrg);
    } else if (l.tag == "RESN" && privresn(l.val)) {
      db.famresn[size_t(mrin)] = 1;
    }
  });
}

// Each person's marriages in FAMS order, then the families that name the
// person but are missing from FAMS; the chain runs through huom for a man
// and wifom otherwise, as the reader follows it.
void mapper::spouses() {
  size_t np = db.indv.size(), nf = db.fam.size();
  // The families that name each person, in their order: named[nat[rin]] up
  // to named[nat[rin + 1]].
  std::vector<int> nat(np + 1, 0);
  for (size_t m = 1; m < nf; ++m)
    for (int16_t s : {db.fam[m].hu, db.fam[m].wif})
      if (s != 0) ++nat[size_t(s)];
  for (size_t r = 0, sum = 0; r <= np; ++r) sum += std::exchange(nat[r], int(sum));
  std::vector<int> named(static_cast<size_t>(nat[np])), put(nat);
  for (size_t m = 1; m < nf; ++m)
    for (int16_t s : {db.fam[m].hu, db.fam[m].wif})
      if (s != 0) named[size_t(put[size_t(s)]++)] = int(m);
  drop(put);
  // Each person's marriages: list[at[rin]] up to list[at[rin + 1]].
  std::vector<int> list;
  std::vector<size_t> at(np + 1, 0);
  std::vector<size_t> inlist(nf, 0), aschild(nf, 0);  // marks: the person's rin
  for (size_t rin = 1; rin < np; ++rin) {
    at[rin] = list.size();
    for (auto [m, lnno] : childof[rin]) aschild[size_t(m)] = rin;
    for (auto [m, lnno] : fams[rin]) {
      famstr& fr = db.fam[size_t(m)];
      if (inlist[size_t(m)] == rin) {
        log.add(lnno, "family listed twice for a person: line ignored");
        continue;
      }
      if (fr.hu != int16_t(rin) && fr.wif != int16_t(rin)) {
        int16_t* slot = nullptr;
        char sex = db.indv[rin].sex;
        if (fr.hu == 0 && (sex == 'M' || fr.wif != 0))
          slot = &fr.hu;
        else if (fr.wif == 0)
          slot = &fr.wif;
        if (slot == nullptr || aschild[size_t(m)] == rin) {
          log.add(lnno, "family does not name this person as a spouse: link ignored");
          continue;
        }
        *slot = int16_t(rin);
        log.add(lnno, "family did not name this spouse: added to it");
      }
      inlist[size_t(m)] = rin;
      list.push_back(m);
    }
    for (int k = nat[rin]; k < nat[rin + 1]; ++k)
      if (const int m = named[size_t(k)]; inlist[size_t(m)] != rin) {
        inlist[size_t(m)] = rin;
        list.push_back(m);
      }
  }
  at[np] = list.size();
  drop(named), drop(nat), drop(inlist), drop(aschild), drop(fams);
  // A field belongs first to the spouse the reader follows it for by role
  // (a husband who is a man, a wife who is not); the others take what is free.
  std::vector<int> huown(nf, 0), wifown(nf, 0);
  for (size_t m = 1; m < nf; ++m) {
    const famstr& fr = db.fam[m];
    if (fr.hu != 0 && db.indv[size_t(fr.hu)].sex == 'M') huown[m] = fr.hu;
    if (fr.wif != 0 && db.indv[size_t(fr.wif)].sex != 'M') wifown[m] = fr.wif;
  }
  std::vector<int> owned, lastown(np, 0);  // a person's own fields; the last of them
  std::vector<std::pair<int, int>> other;  // rin, mrin: fields another spouse holds
  for (size_t rin = 1; rin < np; ++rin) {
    bool man = db.indv[rin].sex == 'M';
    owned.clear();
    for (size_t k = at[rin]; k < at[rin + 1]; ++k) {
      const int m = list[k];
      int& own = man ? huown[size_t(m)] : wifown[size_t(m)];
      if (own == 0) own = int(rin);
      if (own == int(rin))
        owned.push_back(m);
      else
        other.emplace_back(int(rin), m);
    }
    if (owned.empty()) continue;
    db.indv[rin].ownmarr = int16_t(owned[0]);
    for (size_t k = 0; k + 1 < owned.size(); ++k) {
      famstr& fr = db.fam[size_t(owned[k])];
      (man ? fr.huom : fr.wifom) = int16_t(owned[k + 1]);
    }
    lastown[rin] = owned.back();
  }
  drop(list), drop(at), drop(huown), drop(wifown), drop(owned);
  // A marriage whose field the other spouse holds can still end the chain
  // when that spouse has no marriage after it; the field is then sealed, so
  // neither may lead on from it. Any others are left out.
  std::vector<bool> sealhu(nf, false), sealwif(nf, false);
  for (size_t k = 0; k < other.size();) {
    const int rin = other[k].first;
    bool man = db.indv[size_t(rin)].sex == 'M';
    auto& sealed = man ? sealhu : sealwif;
    const int last = lastown[size_t(rin)];
    bool ended = false;
    for (; k < other.size() && other[k].first == rin; ++k) {
      const int m = other[k].second;
      const famstr& fr = db.fam[size_t(m)];
      if (!ended && (man ? fr.huom : fr.wifom) == 0 && !sealed[size_t(m)] &&
          !(last != 0 && sealed[size_t(last)])) {
        ended = true;
        sealed[size_t(m)] = true;
        if (last == 0) {
          db.indv[size_t(rin)].ownmarr = int16_t(m);
        } else {
          famstr& lf = db.fam[size_t(last)];
          (man ? lf.huom : lf.wifom) = int16_t(m);
        }
        continue;
      }
      log.add(f.lnno(size_t(pln[size_t(rin)])),
              "marriage left out of this person's chain: the other spouse's chain holds its link",
              "mrin " + std::to_string(m));
    }
  }
}

// The family a person was born into: the first FAMC marked PEDI birth, else
// the first FAMC, else the first family that lists the person as a child.
void mapper::parents() {
  std::vector<size_t> mark(db.fam.size(), 0);
  for (size_t rin = 1; rin < db.indv.size(); ++rin) {
    auto& C = famcs[rin];
    for (const famc& c : C) mark[size_t(c.mrin)] = rin;
    for (auto [m, lnno] : childof[rin])
      if (mark[size_t(m)] != rin) C.push_back({m, false, lnno});
    if (C.empty()) continue;
    const famc* pick = &C[0];
    for (const famc& c : C)
      if (c.birth) {
        pick = &c;
        break;
      }
    const famstr& fr = db.fam[size_t(pick->mrin)];
    if (fr.hu == int16_t(rin) || fr.wif == int16_t(rin)) {
      log.add(pick->lnno, "person named as a child of their own marriage: link ignored");
      continue;
    }
    db.indv[rin].parmarr = int16_t(pick->mrin);
    famcln[rin] = pick->lnno;
  }
}

// A person who is their own ancestor: the parent link that closes the loop is
// cut, so every walk up the tree ends.
void mapper::cycles() {
  size_t np = db.indv.size();
  std::vector<uint8_t> colour(np, 0);
  std::vector<std::pair<int, int>> st;
  for (size_t s = 1; s < np; ++s) {
    if (colour[s]) continue;
    colour[s] = 1;
    st.push_back({int(s), 0});
    while (!st.empty()) {
      auto& [p, k] = st.back();
      indvstr& r = db.indv[size_t(p)];
      if (k == 2 || r.parmarr == 0) {
        colour[size_t(p)] = 2;
        st.pop_back();
        continue;
      }
      const famstr& fr = db.fam[size_t(r.parmarr)];
      int q = k++ == 0 ? fr.hu : fr.wif;
      if (q == 0) continue;
      if (colour[size_t(q)] == 1) {
        log.add(famcln[size_t(p)], "person is their own ancestor: parent link cut",
                "rin " + std::to_string(p));
        r.parmarr = 0;
        k = 2;
      } else if (colour[size_t(q)] == 0) {
        colour[size_t(q)] = 1;
        st.push_back({q, 0});
      }
    }
  }
}

// The children of each marriage, oldest first: by birth date where known; an
// undated child keeps its place after the child listed before it. The chain
// starts at the youngest (ch) and runs through oldsib to the oldest.
void mapper::children() {
  size_t np = db.indv.size(), nf = db.fam.size();
  std::vector<std::vector<int>> kids(nf);
  std::vector<bool> placed(np, false);
  for (size_t m = 1; m < nf; ++m)
    for (auto [rin, lnno] : chil[m])
      if (db.indv[size_t(rin)].parmarr == int16_t(m) && !placed[size_t(rin)]) {
        placed[size_t(rin)] = true;
        kids[m].push_back(rin);
      }
  for (size_t rin = 1; rin < np; ++rin)
    if (int m = db.indv[rin].parmarr; m != 0 && !placed[rin]) kids[size_t(m)].push_back(int(rin));
  for (size_t m = 1; m < nf; ++m) {
    auto& K = kids[m];
    if (K.empty()) continue;
    using key = std::tuple<int, int, int>;
    std::vector<std::pair<key, int>> order;
    key prev{-100000, 0, 0};
    for (int rin : K) {
      if (dated[size_t(rin)]) {
        const geddate& b = db.life[size_t(rin)].born;
        prev = {b.year, b.month, b.day};
      }
      order.push_back({prev, rin});
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int16_t older = 0;
    for (auto& [k, rin] : order) {
      db.indv[size_t(rin)].oldsib = older;
      older = int16_t(rin);
    }
    db.fam[m].ch = older;
  }
}

void mapper::ids() {
  db.ids.reserve(db.indv.size() + db.fam.size() - 2);
  for (size_t rin = 1; rin < db.indv.size(); ++rin)
    db.ids.push_back({std::string(ln(pln[rin]).xref), false, int(rin), impname(db, int(rin)), ""});
  for (size_t m = 1; m < db.fam.size(); ++m)
    db.ids.push_back({std::string(ln(fln[m]).xref), true, int(m), impfamname(db, int(m)), ""});
}

}  // namespace

std::string impname(const impdb& db, int rin) {
  auto nm = [&](int nn) { return nn > 0 ? db.names[size_t(nn)] : std::string(); };
  const indvstr& r = db.indv[size_t(rin)];
  std::string s = nm(r.sname);
  text_upper(s);  // the capitals of the display name
  s += ',';
  s += nm(r.gname1);
  for (int16_t g : {r.gname2, r.gname3}) {
    if (g == 0) continue;
    s += ' ';
    s += nm(g);
  }
  return s;
}

std::string impfamname(const impdb& db, int mrin) {
  const famstr& fr = db.fam[size_t(mrin)];
  std::string s = fr.hu ? impname(db, fr.hu) : "?";
  s += " & ";
  s += fr.wif ? impname(db, fr.wif) : "?";
  return s;
}

std::string toomany(const char* what, size_t n) {
  return "too many " + std::string(what) + " for 16-bit record numbers: " + std::to_string(n) +
         " (at most " + std::to_string(mxrcno) + ")";
}

std::string gedmap(const gedfile& f, impdb& db, gedlog& log) {
  db = impdb{};
  mapper mp{f, db, log};
  for (int i = 0; i < int(f.lns.size()); i = f.lns[size_t(i)].end)
    if (f.ln(size_t(i)).tag == "HEAD")
      mp.eachsub(i, [&](int, const gedln& l) {
        if (l.tag == "LANG") mp.dmy = dmylang(l.val);
      });
  mp.index();
  size_t np = mp.pln.size() - 1, nf = mp.fln.size() - 1;
  if (np > size_t(mxrcno)) return toomany("persons", np);
  if (nf > size_t(mxrcno)) return toomany("families", nf);
  db.indv.resize(np + 1);
  db.fam.resize(nf + 1);
  db.life.resize(np + 1);
  db.famresn.resize(nf + 1);
  mp.fams.resize(np + 1);
  mp.famcs.resize(np + 1);
  mp.famcln.resize(np + 1);
  mp.dated.resize(np + 1);
  mp.chil.resize(nf + 1);
  mp.childof.resize(np + 1);
  mp.stamp.resize(np + 1);
  for (size_t m = 1; m <= nf; ++m) mp.family(int(m));
  for (size_t rin = 1; rin <= np; ++rin) mp.person(int(rin));
  if (db.names.size() - 1 > size_t(mxrcno)) return toomany("name records", db.names.size() - 1);
  if (db.notes.size() - 1 > size_t(mxrcno)) return toomany("notes records", db.notes.size() - 1);
  mp.built();
  mp.spouses();
  mp.parents();
  mp.cycles();
  mp.children();
  mp.spent();
  mp.ids();
  if (db.dts.julian > 0)
    log.add(0, "Julian dates kept as written: the records know no calendar",
            std::to_string(db.dts.julian) + (db.dts.julian == 1 ? " date" : " dates"));
  return {};
}

}  // namespace kinkit

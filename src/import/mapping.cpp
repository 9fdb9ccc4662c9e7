#include "import/mapping.h"

#include <algorithm>
#include <cstring>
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

// "@@" stands for one "@" in GEDCOM text; in GEDCOM 7 (v7) only at the
// start of the text, and any other "@@" is two.
std::string unesc(std::string_view v, bool v7) {
  if (v7) return v.substr(0, 2) == "@@" ? std::string(v.substr(1)) : std::string(v);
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
std::string words(std::string_view v, bool v7) {
  std::string s;
  for (char c : unesc(v, v7)) {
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

// A link from a person or family and the line that makes it.
struct link {
  int n;  // rin or mrin
  int lnno;
};

// The links of each person or family, one after another in the order they
// are numbered: those of n are v[at[n]] up to v[at[n + 1]].
template <class T>
struct lists {
  std::vector<T> v;
  std::vector<uint32_t> at{0, 0};  // number 0 has none
  // The links of the next number are all added.
  void close() { at.push_back(uint32_t(v.size())); }
  const T* begin(size_t n) const { return v.data() + at[n]; }
  const T* end(size_t n) const { return v.data() + at[n + 1]; }
};

// Gives a container's memory back (clear() would keep it).
template <class C>
void drop(C& c) {
  C none{};
  std::swap(c, none);
}

// An open-addressing index of entries held elsewhere: a slot holds an
// entry's number + 1, 0 when free; kept under three quarters full.
struct hashix {
  std::vector<uint32_t> slot;
  uint32_t used = 0;  // entries
  hashix() : slot(64, 0) {}
  // The slot of the entry with hash h that is(n) takes, else the free slot
  // where it goes.
  template <class Is>
  uint32_t& find(size_t h, Is is) {
    const size_t mask = slot.size() - 1;
    for (h &= mask;; h = (h + 1) & mask)
      if (slot[h] == 0 || is(slot[h] - 1)) return slot[h];
  }
  // Room for one entry more; hash(n) lays the slots out again when they grow.
  template <class Hash>
  void room(Hash hash) {
    if ((used + 1) * 4 <= slot.size() * 3) return;
    std::vector<uint32_t>(slot.size() * 2, 0).swap(slot);
    for (uint32_t n = 0; n < used; ++n) find(hash(n), [](uint32_t) { return false; }) = n + 1;
  }
};

size_t hashof(std::string_view s) { return std::hash<std::string_view>{}(s); }

// What a pointer names.
enum class refto { person, family, note };

// The records' identifiers, each held once, with the first person, family
// and NOTE record that have it.
struct xrefix {
  struct id {
    int note = -1;     // record index of the NOTE record, -1: none
    int16_t rin = 0;   // 0: no person has it
    int16_t mrin = 0;  // 0: no family has it
  };
  std::string keys;             // the identifiers one after another
  std::vector<uint32_t> at{0};  // identifier n is keys[at[n], at[n + 1])
  std::vector<id> ids;
  hashix ix;

  std::string_view key(size_t n) const { return std::string_view(keys).substr(at[n], at[n + 1] - at[n]); }
  uint32_t& find(std::string_view k) {
    return ix.find(hashof(k), [&](uint32_t n) { return key(n) == k; });
  }
  const id* get(std::string_view k) {
    uint32_t s = find(k);
    return s == 0 ? nullptr : &ids[s - 1];
  }
  // The entry of k, made when new (added then set).
  id& add(std::string_view k, bool& added) {
    ix.room([&](uint32_t n) { return hashof(key(n)); });
    uint32_t& s = find(k);
    added = s == 0;
    if (added) {
      keys += k;
      at.push_back(uint32_t(keys.size()));
      ids.emplace_back();
      s = ++ix.used;
    }
    return ids[s - 1];
  }
  void shrink() { keys.shrink_to_fit(), at.shrink_to_fit(), ids.shrink_to_fit(); }
};

struct mapper {
  const gedfile& f;
  impdb& db;
  gedlog& log;

  gedrec cur{};                     // the record being mapped
  gedrec aux{};                     // a NOTE record it names
  int rderr = 0;                    // errno of a read that failed
  xrefix xix{};
  std::vector<uint32_t> pln{0}, fln{0};  // record index of each person and family
  hashix nmix{};  // the name records by their text: entry n is db.names[n + 1]
  // The notes kept, by their bytes: the first record, the length and hash of each.
  struct ntext {
    uint32_t rec;
    uint32_t len;
    size_t hash;
  };
  std::vector<ntext> nts{};
  hashix ntix{};
  std::unordered_map<std::string, uint16_t> ntref{};  // NOTE records named: first notes record
  std::unordered_map<int, std::string> ntrec{};       // NOTE record index: its bytes

  lists<link> fams{};    // per person: the FAMS families
  lists<link> chil{};    // per family: the CHIL children
  // Per person: the FAMC family chosen (the first marked PEDI birth, else the
  // first) and its line; once the chains are built, the parents' family.
  std::vector<link> parent{};
  std::vector<bool> dated{};                      // db.life's born is a birth date, not a christening's
  geddate last{};                                           // the date event() read last
  bool dmy = false;                                         // numeric dates day first (LANG)
  bool v7 = false;                                          // GEDCOM 7 (GEDC VERS): "@@" escapes
  const dtindex dtix = mkdtindex();                         // the free forms' words
  std::string npart{};                                      // prefix and suffix of the name read last
  int nameln = 0;                                           // its line
  std::vector<int> stamp{};                                 // per person: the family naming it last

  // Record k into r (its level-0 line alone when one is set).
  void load(size_t k, gedrec& r, bool one = false) {
    if (int e = one ? f.first(k, r) : f.rec(k, r); e != 0 && rderr == 0) rderr = e;
  }
  const gedln& ln(int i) const { return cur.lns[size_t(i)]; }

  // fn(index, line) for each line just below line i of r.
  template <class F>
  static void eachsub(const gedrec& r, int i, F fn) {
    if (size_t(i) >= r.lns.size()) return;
    for (int c = i + 1, e = r.lns[size_t(i)].end; c < e; c = r.lns[size_t(c)].end)
      fn(c, r.lns[size_t(c)]);
  }
  template <class F>
  void eachsub(int i, F fn) const {
    eachsub(cur, i, fn);
  }

  std::string xr(std::string_view id) const {
    std::string s(1, '@');
    s += id;
    s += '@';
    return s;
  }

  int nameno(std::string t, int lnno) {
    if (t.empty()) return 0;
    if (t.size() > nmtxlg) {
      std::string whole = t;
      if (cututf8(t, nmtxlg)) log.add(lnno, "text cut to 19 bytes", whole);
    }
    nmix.room([&](uint32_t n) { return hashof(db.names[n + 1]); });
    uint32_t& s = nmix.find(hashof(t), [&](uint32_t n) { return db.names[n + 1] == t; });
    if (s == 0) {
      db.names.push_back(t);
      s = ++nmix.used;
    }
    return int(s);
  }

  // The notes records from e.rec on hold the bytes b.
  bool holds(const ntext& e, std::string_view b) const {
    if (e.len != b.size()) return false;
    for (size_t p = 0, r = e.rec; p < b.size(); p += nttxlg, ++r)
      if (std::memcmp(db.notes[r].data() + 2, b.data() + p, std::min(nttxlg, b.size() - p)) != 0)
        return false;
    return true;
  }

  // The person, family or NOTE record a pointer value names, or 0 (reported)
  // when none.
  int resolve(refto to, const gedln& l) {
    std::string_view id = gedptr(l.val);
    if (id.empty()) {
      log.add(l.lnno, "not a pointer: line ignored",
              std::string(l.tag) + " " + std::string(gedtrim(l.val)));
      return 0;
    }
    if (id == "VOID") return 0;  // the null pointer of GEDCOM 7
    const xrefix::id* x = xix.get(id);
    int n = !x ? -1 : to == refto::person ? x->rin : to == refto::family ? x->mrin : x->note;
    if (n < 0 || (n == 0 && to != refto::note)) {
      log.add(l.lnno, "dangling pointer: no such record", xr(id));
      return 0;
    }
    return n;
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
  std::string notebytes(const gedrec& r, int i);
  void spouses();
  void parents();
  void cycles();
  void children();
  void ids();

  // The look-ups of identifiers, names and notes, given back once every
  // record is built, before the chains are.
  void built() {
    drop(xix), drop(nmix), drop(nts), drop(ntix), drop(ntref), drop(ntrec), drop(cur), drop(aux);
  }
  // What the chains were built from, given back before the map table is made.
  void spent() {
    drop(parent), drop(dated), drop(chil);
  }
};

void mapper::index() {
  std::vector<int> first;  // per identifier: the line of the first record with it
  for (size_t k = 0; k < f.lns.size(); ++k) {
    load(k, cur, true);
    if (cur.lns.empty()) continue;
    const gedln& l = cur.lns[0];
    xrefix::id* x = nullptr;
    if (!l.xref.empty()) {
      bool added;
      x = &xix.add(l.xref, added);
      if (added)
        first.push_back(l.lnno);
      else
        log.add(l.lnno, "duplicate identifier: pointers keep to the first record",
                xr(l.xref) + " (first at line " + std::to_string(first[size_t(x - xix.ids.data())]) + ")");
    }
    // Past 32767 the numbers are no longer kept: the import stops then.
    if (l.tag == "INDI") {
      pln.push_back(uint32_t(k));
      if (x && x->rin == 0) x->rin = int16_t(pln.size() - 1);
    } else if (l.tag == "FAM") {
      fln.push_back(uint32_t(k));
      if (x && x->mrin == 0) x->mrin = int16_t(fln.size() - 1);
    } else if (l.tag == "NOTE" || l.tag == "SNOTE") {
      if (x && x->note < 0) x->note = int(k);
    } else if (l.tag == "HEAD") {
      load(k, cur);
      eachsub(0, [&](int j, const gedln& c) {
        if (c.tag == "LANG") dmy = dmylang(c.val);
        if (c.tag == "GEDC")
          eachsub(j, [&](int, const gedln& g) {
            if (g.tag == "VERS") v7 = g.val.substr(0, 1) == "7";
          });
      });
    }
  }
  xix.shrink();
  pln.shrink_to_fit();
  fln.shrink_to_fit();
}

void mapper::name(int i, indvstr& r) {
  const gedln& l = ln(i);
  std::string v = words(l.val, v7);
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
    if (c.tag == "GIVN" && g.empty()) g = words(c.val, v7);
    if (c.tag == "SURN" && s.empty()) s = words(c.val, v7);
    if (c.tag == "NPFX" && npfx.empty()) npfx = words(c.val, v7);
    if (c.tag == "NSFX" && nsfx.empty()) nsfx = words(c.val, v7);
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
  std::vector<std::string> parts = split(words(l.val, v7), ',');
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
  load(pln[size_t(rin)], cur);
  const int i = 0;
  indvstr& r = db.indv[size_t(rin)];
  r.sex = ' ';
  implife& lf = db.life[size_t(rin)];
  // The first CHR and BURI; a baptism (BAPM, or BAPT as some programs
  // write it) stands in for a christening and a cremation for a burial
  // when there is none, or none with a date or place.
  int chr = -1, bapm = -1, buri = -1, crem = -1;
  bool named = false, sexed = false, birt = false, deat = false, titled = false, pedibirth = false;
  eachsub(i, [&](int c, const gedln& l) {
    if (l.tag == "DEAT" || l.tag == "BURI" || l.tag == "CREM") lf.dead = true;
    if (l.tag == "RESN" && privresn(l.val)) lf.resn = true;
    if (l.tag == "CHR" && chr < 0) chr = c;
    if ((l.tag == "BAPM" || l.tag == "BAPT") && bapm < 0) bapm = c;
    if (l.tag == "BURI" && buri < 0) buri = c;
    if (l.tag == "CREM" && crem < 0) crem = c;
    if (l.tag == "TITL") {
      std::string t = words(l.val, v7);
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
        log.add(l.lnno, "further name dropped", words(l.val, v7));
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
      if (int m = resolve(refto::family, l)) fams.v.push_back({m, l.lnno});
    } else if (l.tag == "FAMC") {
      if (int m = resolve(refto::family, l)) {
        bool birth = false;
        eachsub(c, [&](int, const gedln& p) {
          if (p.tag == "PEDI" && upper(std::string(gedtrim(p.val))) == "BIRTH") birth = true;
        });
        if (parent[size_t(rin)].n == 0 || (birth && !pedibirth)) {
          parent[size_t(rin)] = {m, l.lnno};
          pedibirth = birth;
        }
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
  fams.close();
  notes(rin);
}

// The bytes of one note: each line the line-start marker 1, the text, a 0
// that ends the piece; blank lines at either end left out.
std::string mapper::notebytes(const gedrec& r, int i) {
  if (size_t(i) >= r.lns.size()) return {};
  std::vector<std::string> lines{unesc(r.lns[size_t(i)].val, v7)};
  eachsub(r, i, [&](int, const gedln& c) {
    if (c.tag == "CONT")
      lines.push_back(unesc(c.val, v7));
    else if (c.tag == "CONC")
      lines.back() += unesc(c.val, v7);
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
  std::vector<std::pair<bool, int>> src;  // each note's text: a NOTE record, else a line of the person's
  std::string refs;      // the NOTE records named, when the notes are all such
  bool shared = true;
  eachsub(0, [&](int c, const gedln& l) {
    if (l.tag != "NOTE" && l.tag != "SNOTE") return;
    if (gedptr(l.val).empty()) {
      shared = false;
      src.emplace_back(false, c);
    } else if (int k = resolve(refto::note, l)) {
      src.emplace_back(true, k);
      refs += std::to_string(k) + ' ';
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
  for (auto [isrec, j] : src) {
    if (isrec) {
      auto [it, added] = ntrec.try_emplace(j);
      if (added) {
        load(size_t(j), aux);
        it->second = notebytes(aux, 0);
      }
      bytes += it->second;
    } else {
      bytes += notebytes(cur, j);
    }
  }
  if (bytes.empty()) return;
  bytes.pop_back();  // the end of the text ends the last piece
  const size_t h = hashof(bytes);
  ntix.room([&](uint32_t n) { return nts[n].hash; });
  uint32_t& s = ntix.find(h, [&](uint32_t n) { return nts[n].hash == h && holds(nts[n], bytes); });
  if (s == 0) {
    nts.push_back({uint32_t(db.notes.size()), uint32_t(bytes.size()), h});
    s = ++ntix.used;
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
  const auto first = uint16_t(nts[s - 1].rec);
  db.indv[size_t(rin)].notes = first;
  if (byref) *byref = first;
}

void mapper::family(int mrin) {
  load(fln[size_t(mrin)], cur);
  famstr& fr = db.fam[size_t(mrin)];
  bool marr = false;
  eachsub(0, [&](int c, const gedln& l) {
    bool hu = l.tag == "HUSB", wi = l.tag == "WIFE", ch = l.tag == "CHIL";
    if (hu || wi || ch) {
      int rin = resolve(refto::person, l);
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
      if (ch)
        chil.v.push_back({rin, l.lnno});
      else
        slot = int16_t(rin);
    } else if (l.tag == "MARR" && !marr) {
      marr = true;
      event(c, fr.mrg);
    } else if (l.tag == "RESN" && privresn(l.val)) {
      db.famresn[size_t(mrin)] = 1;
    }
  });
  chil.close();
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
  std::vector<size_t> inlist(nf, 0);  // marks: the person's rin
  // Family m lists the person as a child.
  auto aschild = [&](int m, size_t rin) {
    return std::any_of(chil.begin(size_t(m)), chil.end(size_t(m)),
                       [&](const link& c) { return c.n == int(rin); });
  };
  for (size_t rin = 1; rin < np; ++rin) {
    at[rin] = list.size();
    for (const link* it = fams.begin(rin); it != fams.end(rin); ++it) {
      auto [m, lnno] = *it;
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
        if (slot == nullptr || aschild(m, rin)) {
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
  drop(named), drop(nat), drop(inlist), drop(fams);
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
      log.add(f.lns[pln[size_t(rin)]].lnno,
              "marriage left out of this person's chain: the other spouse's chain holds its link",
              "mrin " + std::to_string(m));
    }
  }
}

// The family a person was born into: the first FAMC marked PEDI birth, else
// the first FAMC, else the first family that lists the person as a child.
void mapper::parents() {
  // Without a FAMC, the first family that lists the person as a child.
  for (size_t m = 1; m < db.fam.size(); ++m)
    for (const link* c = chil.begin(m); c != chil.end(m); ++c)
      if (parent[size_t(c->n)].n == 0) parent[size_t(c->n)] = {int(m), c->lnno};
  for (size_t rin = 1; rin < db.indv.size(); ++rin) {
    const link& pick = parent[rin];
    if (pick.n == 0) continue;
    const famstr& fr = db.fam[size_t(pick.n)];
    if (fr.hu == int16_t(rin) || fr.wif == int16_t(rin)) {
      log.add(pick.lnno, "person named as a child of their own marriage: link ignored");
      continue;
    }
    db.indv[rin].parmarr = int16_t(pick.n);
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
        log.add(parent[size_t(p)].lnno, "person is their own ancestor: parent link cut",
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
    for (const link* c = chil.begin(m); c != chil.end(m); ++c)
      if (const int rin = c->n; db.indv[size_t(rin)].parmarr == int16_t(m) && !placed[size_t(rin)]) {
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
  auto xref = [&](uint32_t k) {
    load(k, cur, true);
    return cur.lns.empty() ? std::string() : std::string(cur.lns[0].xref);
  };
  for (size_t rin = 1; rin < db.indv.size(); ++rin)
    db.ids.push_back({xref(pln[rin]), false, int(rin), impname(db, int(rin)), ""});
  for (size_t m = 1; m < db.fam.size(); ++m)
    db.ids.push_back({xref(fln[m]), true, int(m), impfamname(db, int(m)), ""});
  drop(cur);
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

std::string gedmap(const gedfile& f, impdb& db, gedlog& log, bool withids) {
  db = impdb{};
  mapper mp{f, db, log};
  // A file read again fails, or has changed since it was read first.
  auto unread = [&] {
    if (mp.rderr != 0) return "cannot read " + f.name + ": " + std::strerror(mp.rderr);
    if (f.changed()) return "cannot read " + f.name + ": it changed while it was read";
    return std::string();
  };
  mp.index();
  if (std::string e = unread(); !e.empty()) return e;
  size_t np = mp.pln.size() - 1, nf = mp.fln.size() - 1;
  if (np > size_t(mxrcno)) return toomany("persons", np);
  if (nf > size_t(mxrcno)) return toomany("families", nf);
  db.indv.resize(np + 1);
  db.fam.resize(nf + 1);
  db.life.resize(np + 1);
  db.famresn.resize(nf + 1);
  mp.parent.resize(np + 1);
  mp.dated.resize(np + 1);
  mp.stamp.resize(np + 1);
  for (size_t m = 1; m <= nf; ++m) mp.family(int(m));
  drop(mp.stamp);
  for (size_t rin = 1; rin <= np; ++rin) mp.person(int(rin));
  if (std::string e = unread(); !e.empty()) return e;
  if (db.names.size() - 1 > size_t(mxrcno)) return toomany("name records", db.names.size() - 1);
  if (db.notes.size() - 1 > size_t(mxrcno)) return toomany("notes records", db.notes.size() - 1);
  mp.built();
  mp.spouses();
  mp.parents();
  mp.cycles();
  mp.children();
  mp.spent();
  if (withids) {
    mp.ids();
    if (std::string e = unread(); !e.empty()) return e;
  }
  if (db.dts.julian > 0)
    log.add(0, "Julian dates kept as written: the records know no calendar",
            std::to_string(db.dts.julian) + (db.dts.julian == 1 ? " date" : " dates"));
  return {};
}

}  // namespace kinkit

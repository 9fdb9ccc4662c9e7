#include "export/export.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "database/qualifiers.h"
#include "platform/text.h"

namespace kinkit {

namespace {

constexpr char gmos[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Titles written as a name prefix or suffix; any other title is a TITL.
constexpr char npfxs[][6] = {"Dr.",  "Dr",   "Rev.", "Rev",  "Sir",  "Dame", "Lady",  "Lord",
                             "Mr.",  "Mr",   "Mrs.", "Mrs",  "Ms.",  "Miss", "Prof.", "Capt.",
                             "Col.", "Gen.", "Lt.",  "Maj.", "Sgt.", "Hon.", "Fr.",   "Br."};
constexpr char nsfxs[][6] = {"Jr.", "Jr",   "Sr.", "Sr",    "II",  "III",  "IV",
                             "V",   "Esq.", "Esq", "Ph.D.", "PhD", "M.D.", "MD"};

constexpr size_t conclg = 200;  // bytes of text on one line before a CONC (5.5.1)

bool inlist(const std::string& t, const char (*l)[6], size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (t == l[i]) return true;
  return false;
}

std::string trim(std::string s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

int daysin(int month) {
  static const int g[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return g[month - 1];
}

struct exporter {
  const expopts& o;
  expged& r;
  int np = 0, nf = 0, nn = 0, nnt = 0;  // highest record number of each file
  std::vector<indvstr> pi{};
  std::vector<famstr> fm{};
  std::vector<std::string> nms{};  // name texts as UTF-8
  std::set<std::string> told{};

  std::vector<int> famc{};                 // per person: the parents' family written, or 0
  std::vector<std::vector<int>> fams{};    // per person: own families, chain order first
  std::vector<std::vector<int>> chil{};    // per family: children, eldest first
  std::vector<int16_t> hu{}, wif{};        // per family: the spouses written
  std::vector<int> ntuse{};                // per notes record: persons whose notes start there
  std::vector<bool> seen{};                // name records written so far, in import order
  std::vector<int> ntstamp{};              // per notes record: the walk that met it last
  int ntwalk = 0;

  void fault(const std::string& s) {
    if (told.insert(s).second) r.faults.push_back(s);
  }
  static std::string per(int p) { return "person " + std::to_string(p); }
  static std::string fam(int m) { return "family " + std::to_string(m); }

  void load();
  int name(int nn16, int owner, bool fam);  // the record number, or 0 when none or broken
  void links();
  void ancestry();
  std::string text(const std::string& s) const;  // escaped for a line value
  void line(int lvl, std::string_view tag, std::string_view val = {});
  void ptr(int lvl, const char* tag, char kind, int n);  // "1 FAMS @F3@"
  void notetext(int lvl, const std::string& tag, const std::vector<std::string>& ls);
  std::vector<std::string> notelines(int p);
  void event(const char* tag, const eventstr& e, int owner, bool fam);
  struct group {  // name records of one group, in the order the importer meets them
    int k[4];
    int n = 0;
    const int* begin() const { return k; }
    const int* end() const { return k + n; }
  };
  group groupnames(int which, const indvstr& x, int p);
  void person(int p);
  void family(int m);
  void header();
  void run();
};

void exporter::load() {
  auto count = [](const rcdftyp* df) {
    if (!df) return 0;
    int64_t n = dfsize(df) / df->rclg - 1;
    return int(std::clamp<int64_t>(n, 0, 65535));
  };
  np = std::min(count(paf.inrdf), 32767);
  nf = std::min(count(paf.fmrdf), 32767);
  nn = std::min(count(paf.nmrdf), 32768);
  nnt = count(paf.ntrdf);
  if (count(paf.inrdf) > np) fault("indiv2.dat: records past 32767 are not written");
  if (count(paf.fmrdf) > nf) fault("marr2.dat: records past 32767 are not written");
  pi.resize(size_t(np) + 1);
  fm.resize(size_t(nf) + 1);
  nms.resize(size_t(nn) + 1);
  for (int p = 1; p <= np; ++p) {
    pi[size_t(p)] = read_indv(int16_t(p));
  }
  for (int m = 1; m <= nf; ++m) {
    fm[size_t(m)] = read_marr(int16_t(m));
  }
  char txt[namelg];
  for (int k = 1; k <= nn; ++k) {
    read_name(k, txt);
    nms[size_t(k)] = trim(exputf8(txt));
  }
}

int exporter::name(int v, int owner, bool isfam) {
  if (v == 0) return 0;
  int k = v < 0 ? -v : v;
  if (k > nn) {
    fault((isfam ? fam(owner) : per(owner)) + ": name record " + std::to_string(k) +
          " past the end of name2.dat");
    return 0;
  }
  return k;
}

// The links as far as they agree: a person's parents' family, their chain of
// own families, each family's spouses and its chain of children.
void exporter::links() {
  famc.assign(size_t(np) + 1, 0);
  fams.assign(size_t(np) + 1, {});
  chil.assign(size_t(nf) + 1, {});
  hu.assign(size_t(nf) + 1, 0);
  wif.assign(size_t(nf) + 1, 0);
  std::vector<int> stamp(size_t(nf) + 1, 0);
  for (int p = 1; p <= np; ++p) {
    const indvstr& x = pi[size_t(p)];
    int m = x.parmarr;
    if (m < 0 || m > nf)
      fault(per(p) + ": parents' family " + std::to_string(m) + " past the end of marr2.dat");
    else if (m != 0 && (fm[size_t(m)].hu == p || fm[size_t(m)].wif == p))
      fault(per(p) + ": named as a child of their own family " + std::to_string(m));
    else
      famc[size_t(p)] = m;
    bool man = x.sex == 'M';
    for (m = x.ownmarr; m != 0;) {
      if (m < 0 || m > nf) {
        fault(per(p) + ": family " + std::to_string(m) + " past the end of marr2.dat");
        break;
      }
      if (stamp[size_t(m)] == p) {
        fault(per(p) + ": the chain of own families loops at family " + std::to_string(m));
        break;
      }
      const famstr& f = fm[size_t(m)];
      if (f.hu != p && f.wif != p) {
        fault(per(p) + ": family " + std::to_string(m) + " does not name this person");
        break;
      }
      stamp[size_t(m)] = p;
      fams[size_t(p)].push_back(m);
      m = man ? f.huom : f.wifom;
    }
  }
  // Spouses: a family's husband and wife stand; one who does not reach the
  // family through their chain gets it after the chain.
  std::vector<int> pstamp(size_t(np) + 1, 0);
  for (int m = 1; m <= nf; ++m) {
    const famstr& f = fm[size_t(m)];
    int16_t* slot[2] = {&hu[size_t(m)], &wif[size_t(m)]};
    int16_t who[2] = {f.hu, f.wif};
    for (int k = 0; k < 2; ++k) {
      int s = who[k];
      if (s == 0) continue;
      const char* role = k == 0 ? "husband " : "wife ";
      if (s < 0 || s > np) {
        fault(fam(m) + ": " + role + std::to_string(s) + " past the end of indiv2.dat");
        continue;
      }
      if (k == 1 && s == f.hu) {
        fault(fam(m) + ": the same person " + std::to_string(s) + " as husband and wife");
        continue;
      }
      *slot[k] = int16_t(s);
      auto& L = fams[size_t(s)];
      if (std::find(L.begin(), L.end(), m) == L.end()) {
        fault(fam(m) + ": " + role + std::to_string(s) + " does not name this family");
        L.push_back(m);
      }
    }
    // Children from the youngest (ch) through oldsib; written eldest first.
    auto& C = chil[size_t(m)];
    for (int c = f.ch; c != 0;) {
      if (c < 0 || c > np) {
        fault(fam(m) + ": child " + std::to_string(c) + " past the end of indiv2.dat");
        break;
      }
      if (pstamp[size_t(c)] == m) {
        fault(fam(m) + ": the chain of children loops at person " + std::to_string(c));
        break;
      }
      if (famc[size_t(c)] != m) {
        fault(fam(m) + ": child " + std::to_string(c) + " does not name this family");
        break;
      }
      pstamp[size_t(c)] = m;
      C.push_back(c);
      c = pi[size_t(c)].oldsib;
    }
    std::reverse(C.begin(), C.end());
  }
  for (int p = 1; p <= np; ++p) {
    int m = famc[size_t(p)];
    if (m != 0 && pstamp[size_t(p)] != m) {
      fault(per(p) + ": not in the chain of children of family " + std::to_string(m));
      chil[size_t(m)].push_back(p);
    }
  }
}

// A person who is their own ancestor: the parents' link that closes the loop
// is left out, so every walk up the tree ends.
void exporter::ancestry() {
  std::vector<uint8_t> colour(size_t(np) + 1, 0);
  std::vector<std::pair<int, int>> st;
  for (int s = 1; s <= np; ++s) {
    if (colour[size_t(s)]) continue;
    colour[size_t(s)] = 1;
    st.push_back({s, 0});
    while (!st.empty()) {
      auto& [p, k] = st.back();
      int m = famc[size_t(p)];
      if (k == 2 || m == 0) {
        colour[size_t(p)] = 2;
        st.pop_back();
        continue;
      }
      int q = k++ == 0 ? hu[size_t(m)] : wif[size_t(m)];
      if (q == 0) continue;
      if (colour[size_t(q)] == 1) {
        fault(per(p) + ": their own ancestor through family " + std::to_string(m) +
              ": parents' link left out");
        auto& C = chil[size_t(m)];
        C.erase(std::remove(C.begin(), C.end(), p), C.end());
        famc[size_t(p)] = 0;
        k = 2;
      } else if (colour[size_t(q)] == 0) {
        colour[size_t(q)] = 1;
        st.push_back({q, 0});
      }
    }
  }
}

std::string exporter::text(const std::string& s) const {
  if (o.vers == 7 || s.find('@') == std::string::npos)
    return o.vers == 7 && !s.empty() && s[0] == '@' ? "@" + s : s;
  std::string t;
  t.reserve(s.size() + 4);
  for (char c : s) {
    t.push_back(c);
    if (c == '@') t.push_back('@');
  }
  return t;
}

void exporter::ptr(int lvl, const char* tag, char kind, int n) {
  char v[16];
  std::snprintf(v, sizeof v, "@%c%d@", kind, n);
  line(lvl, tag, v);
}

void exporter::line(int lvl, std::string_view tag, std::string_view val) {
  std::string& t = r.txt;
  t.push_back(char('0' + lvl));
  t.push_back(' ');
  t += tag;
  if (!val.empty()) {
    t.push_back(' ');
    t += val;
  }
  t.push_back('\n');
}

// A text of several lines: the first on the tag's line, the others CONT;
// in 5.5.1 a long line goes on in CONC lines, cut where no blank stands on
// either side and never inside a character.
void exporter::notetext(int lvl, const std::string& tag, const std::vector<std::string>& ls) {
  for (size_t i = 0; i < ls.size(); ++i) {
    std::string_view s = ls[i];
    size_t cut = s.size();
    auto at = [&](size_t n) {  // a place to cut at most n bytes in
      size_t b = 0, good = 0, any = 0;
      while (b < s.size()) {
        size_t l = size_t(utf8_len(s, b));
        if (b + l > n) break;
        b += l;
        any = b;
        if (b < s.size() && s[b - 1] != ' ' && s[b] != ' ') good = b;
      }
      return good ? good : any ? any : size_t(utf8_len(s, 0));
    };
    if (o.vers != 7 && s.size() > conclg) cut = at(conclg);
    std::string v = text(std::string(s.substr(0, cut)));
    if (i == 0) {
      line(lvl, tag, v);
    } else {
      line(lvl + 1, "CONT", v);
    }
    s.remove_prefix(cut);
    while (!s.empty()) {
      cut = s.size() > conclg ? at(conclg) : s.size();
      line(lvl + 1, "CONC", text(std::string(s.substr(0, cut))));
      s.remove_prefix(cut);
    }
  }
}

// The lines of a person's notes: byte 1 starts a line, a 0 ends a piece.
std::vector<std::string> exporter::notelines(int p) {
  std::string bytes;
  if (ntstamp.empty()) ntstamp.assign(size_t(nnt) + 1, 0);
  ++ntwalk;
  for (uint16_t n = pi[size_t(p)].notes; n != 0;) {
    if (n > nnt) {
      fault(per(p) + ": notes record " + std::to_string(n) + " past the end of notes2.dat");
      break;
    }
    if (ntstamp[n] == ntwalk) {
      fault(per(p) + ": the chain of notes records loops at record " + std::to_string(n));
      break;
    }
    ntstamp[n] = ntwalk;
    read_note(paf.ntrdf, n);
    uint16_t next = uint16_t(paf.nterc[0] | (paf.nterc[1] << 8));
    size_t end = next == 0 ? size_t(std::max<int>(paf.nterl, 2)) : size_t(notelg);
    bytes.append(reinterpret_cast<const char*>(paf.nterc) + 2, end - 2);
    n = next;
  }
  std::vector<std::string> ls(1);
  bool any = false;
  for (char c : bytes) {
    if (c == '\1') {
      if (any) ls.emplace_back();
      any = true;
    } else if (c != '\0') {
      ls.back().push_back(c);
      any = true;
    }
  }
  for (std::string& s : ls) {
    s = exputf8(s);
    if (s.find_first_not_of(' ') == std::string::npos) s.clear();
  }
  while (!ls.empty() && ls.back().empty()) ls.pop_back();
  size_t k = 0;
  while (k < ls.size() && ls[k].empty()) ++k;
  ls.erase(ls.begin(), ls.begin() + long(k));
  return ls;
}

void exporter::event(const char* tag, const eventstr& e, int owner, bool isfam) {
  std::string dt = expdate(e.evdate, o.vers);
  int px[4] = {name(e.plx1, owner, isfam), name(e.plx2, owner, isfam), name(e.plx3, owner, isfam),
               name(e.plx4, owner, isfam)};
  int last = 3;
  while (last >= 0 && (px[last] == 0 || nms[size_t(px[last])].empty())) --last;
  if (dt.empty() && last < 0) return;
  line(1, tag);
  if (!dt.empty()) line(2, "DATE", dt);
  if (last >= 0) {
    std::string pl;
    for (int k = 0; k <= last; ++k) {
      if (k) pl += ", ";
      if (px[k]) pl += nms[size_t(px[k])];
    }
    line(2, "PLAC", text(pl));
  }
}

// The name records of one group of a person in the order the importer meets
// them: 0 the name (surname, given names), 1 the title, 2 the birth place,
// 3 the death place, 4 the christening place, 5 the burial place.
exporter::group exporter::groupnames(int which, const indvstr& x, int p) {
  group v;
  auto add = [&](int16_t n) {
    if (int k = name(n, p, false); k != 0 && !nms[size_t(k)].empty()) v.k[v.n++] = k;
  };
  auto place = [&](const eventstr& e) {
    for (int16_t n : {e.plx1, e.plx2, e.plx3, e.plx4}) add(n);
  };
  switch (which) {
    case 0:
      for (int16_t n : {x.sname, x.gname1, x.gname2, x.gname3}) add(n);
      break;
    case 1: add(x.title); break;
    case 2: place(x.birth); break;
    case 3: place(x.death); break;
    case 4: place(x.chrstn); break;
    default: place(x.burial); break;
  }
  return v;
}

void exporter::person(int p) {
  const indvstr& x = pi[size_t(p)];
  char head[24];
  std::snprintf(head, sizeof head, "@I%d@ INDI", p);
  line(0, head);
  // The importer numbers name records in the order it meets them: the name,
  // title, birth and death in the order they stand, then the christening and
  // burial. Groups that bring new names are written in the order of their
  // first new record, so that a new import numbers them as they are.
  int first[6];
  int lastnew[6];
  group gs[6];
  for (int g = 0; g < 6; ++g) {
    first[g] = INT_MAX;
    lastnew[g] = 0;
    gs[g] = groupnames(g, x, p);
    for (int k : gs[g])
      if (!seen[size_t(k)]) {
        first[g] = std::min(first[g], k);
        lastnew[g] = std::max(lastnew[g], k);
      }
  }
  int ttl = name(x.title, p, false);
  std::string title = ttl ? nms[size_t(ttl)] : std::string();
  if (title.empty()) ttl = 0;
  // A prefix or suffix is read back after the name, birth and death, before
  // the christening and burial: written so only where that keeps the order.
  // With a title of its own, the importer puts a name's prefix and suffix
  // after the last given name: the words after its first blank go back after
  // the surname, and the title as TITL (as given names they would come back
  // as given names of their own).
  std::vector<std::string> gvn;
  for (int16_t n : {x.gname1, x.gname2, x.gname3})
    if (int k = name(n, p, false); k && !nms[size_t(k)].empty()) gvn.push_back(nms[size_t(k)]);
  std::string after;
  if (size_t b = gvn.empty() ? 0 : gvn.back().find(' '); ttl && b != std::string::npos && b > 0) {
    if (std::string t = trim(gvn.back().substr(b + 1)); !t.empty()) {
      after = " " + t;
      gvn.back().resize(b);
    }
  }
  const char* pfx = nullptr;
  if (ttl && after.empty()) {
    auto loop = [&](int k) {
      for (int g : {0, 2, 3})
        if (std::find(gs[g].begin(), gs[g].end(), k) != gs[g].end()) return true;
      return false;
    };
    int post = INT_MAX;
    for (int g : {4, 5})
      for (int k : gs[g])
        if (!seen[size_t(k)] && !loop(k)) post = std::min(post, k);
    bool fits = seen[size_t(ttl)] || loop(ttl) ||
                (ttl > std::max({lastnew[0], lastnew[2], lastnew[3]}) && ttl < post);
    if (fits && inlist(title, npfxs, std::size(npfxs))) pfx = "NPFX";
    if (fits && inlist(title, nsfxs, std::size(nsfxs))) pfx = "NSFX";
  }
  int order[4] = {0, 1, 2, 3};
  std::stable_sort(order, order + 4, [&](int a, int b) { return first[a] < first[b]; });
  for (int g = 0; g < 6; ++g)
    for (int k : gs[g]) seen[size_t(k)] = true;

  bool sexdone = false;
  auto sex = [&] {
    if (sexdone) return;
    sexdone = true;
    line(1, "SEX", x.sex == 'M' ? "M" : x.sex == 'F' ? "F" : "U");
  };
  for (int g : order) {
    if (g == 0) {
      std::string given;
      for (const std::string& w : gvn) (given += given.empty() ? "" : " ") += w;
      int s = name(x.sname, p, false);
      std::string sur = s ? nms[size_t(s)] : std::string();
      if (!given.empty() || !sur.empty() || pfx) {
        line(1, "NAME", text((given.empty() ? "/" + sur + "/" : given + " /" + sur + "/") + after));
        if (pfx) line(2, pfx, text(title));
      }
      sex();
    } else if (g == 1) {
      if (ttl && !pfx) line(1, "TITL", text(title));
    } else if (g == 2) {
      sex();
      event("BIRT", x.birth, p, false);
      event("CHR", x.chrstn, p, false);
    } else {
      sex();
      event("DEAT", x.death, p, false);
      event("BURI", x.burial, p, false);
    }
  }
  std::string id = trim(exputf8(std::string(x.id, strnlen(x.id, sizeof x.id))));
  if (!id.empty()) line(1, "REFN", text(id));
  if (uint16_t n = x.notes; n != 0) {
    if (n <= nnt && ntuse[n] > 1) {
      ptr(1, o.vers == 7 ? "SNOTE" : "NOTE", 'N', n);
    } else {
      std::vector<std::string> ls = notelines(p);
      if (!ls.empty()) notetext(1, "NOTE", ls);
    }
  }
  for (int m : fams[size_t(p)]) ptr(1, "FAMS", 'F', m);
  if (int m = famc[size_t(p)]) ptr(1, "FAMC", 'F', m);
}

void exporter::family(int m) {
  const famstr& f = fm[size_t(m)];
  char head[24];
  std::snprintf(head, sizeof head, "@F%d@ FAM", m);
  line(0, head);
  if (hu[size_t(m)]) ptr(1, "HUSB", 'I', hu[size_t(m)]);
  if (wif[size_t(m)]) ptr(1, "WIFE", 'I', wif[size_t(m)]);
  for (int c : chil[size_t(m)]) ptr(1, "CHIL", 'I', c);
  event("MARR", f.mrg, m, true);
}

void exporter::header() {
  std::tm tm{};
  localtime_r(&o.when, &tm);
  char dt[32], tm_[16];
  std::snprintf(dt, sizeof dt, "%d %s %d", tm.tm_mday, gmos[tm.tm_mon], tm.tm_year + 1900);
  std::snprintf(tm_, sizeof tm_, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string src = exputf8(o.src);
  line(0, "HEAD");
  if (o.vers == 7) {
    line(1, "GEDC");
    line(2, "VERS", "7.0");
  }
  line(1, "SOUR", "KINKIT");
  line(2, "VERS", KINKIT_VERSION);
  line(2, "NAME", "KINKIT");
  if (!src.empty()) line(2, "DATA", text(src));
  line(1, "DATE", dt);
  line(2, "TIME", tm_);
  if (o.vers != 7) {
    line(1, "SUBM", "@U1@");
    line(1, "GEDC");
    line(2, "VERS", "5.5.1");
    line(2, "FORM", "LINEAGE-LINKED");
    line(1, "CHAR", "UTF-8");
    line(0, "@U1@ SUBM");
    line(1, "NAME", "KINKIT");
  }
}

void exporter::run() {
  load();
  links();
  ancestry();
  ntuse.assign(size_t(nnt) + 1, 0);
  for (int p = 1; p <= np; ++p)
    if (uint16_t n = pi[size_t(p)].notes; n != 0 && n <= nnt) ++ntuse[n];
  seen.assign(size_t(nn) + 1, false);
  // The importer meets the marriage places first.
  for (int m = 1; m <= nf; ++m) {
    const eventstr& e = fm[size_t(m)].mrg;
    for (int16_t n : {e.plx1, e.plx2, e.plx3, e.plx4})
      if (n != 0 && std::abs(int(n)) <= nn) seen[size_t(std::abs(int(n)))] = true;
  }
  r.txt.reserve(size_t(np) * 160 + size_t(nf) * 60 + 1024);
  header();
  for (int p = 1; p <= np; ++p) person(p);
  for (int m = 1; m <= nf; ++m) family(m);
  // Notes that several persons share, once each.
  std::vector<int> owner(size_t(nnt) + 1, 0);
  for (int p = 1; p <= np; ++p)
    if (uint16_t n = pi[size_t(p)].notes; n != 0 && n <= nnt && ntuse[n] > 1 && !owner[n])
      owner[n] = p;
  for (int n = 1; n <= nnt; ++n)
    if (owner[size_t(n)]) {
      std::vector<std::string> ls = notelines(owner[size_t(n)]);
      if (ls.empty()) ls.emplace_back();
      notetext(0, "@N" + std::to_string(n) + (o.vers == 7 ? "@ SNOTE" : "@ NOTE"), ls);
    }
  line(0, "TRLR");
  r.npers = np;
  r.nfams = nf;
}

}  // namespace

std::string exputf8(std::string_view s) {
  std::string t;
  t.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = uint8_t(s[i]);
    if (b < 0x20 || b == 0x7F) {
      ++i;
    } else if (b < 0x80) {
      t.push_back(char(b));
      ++i;
    } else if (int l = utf8_len(s, i); l > 1) {
      t.append(s.substr(i, size_t(l)));
      i += size_t(l);
    } else {
      t += cp437_utf8(b);
      ++i;
    }
  }
  return t;
}

std::string expdate(const date4& d, int vers) {
  int32_t v = int32_t(uint32_t(d.byte1date) << 16 | uint32_t(d.byte2date) << 8 | d.byte3date);
  int year = v >> 12;
  if (year >= 2048) year -= 4096;
  int month = (v >> 7) & 0x1F, day = (v >> 2) & 0x1F;
  if (year == 0) return {};
  std::string s;
  switch (date_qualifier_of(d.byte4date)) {
    case dq_about: s = "ABT "; break;
    case dq_before: s = "BEF "; break;
    case dq_after: s = "AFT "; break;
    case dq_between: s = "FROM "; break;  // only the first date is kept
    case dq_calculated: s = "CAL "; break;
    case dq_estimated: s = "EST "; break;
    default: break;
  }
  // Month 13 is the French republican or Hebrew thirteenth month; written
  // in the French calendar, which reads back the same.
  if (month == 13) {
    s += vers == 7 ? "FRENCH_R " : "@#DFRENCH R@ ";
    if (day > 0 && day <= 30) s += std::to_string(day) + " ";
    s += "COMP ";
  } else if (month >= 1 && month <= 12) {
    if (day > 0 && day <= daysin(month)) s += std::to_string(day) + " ";
    s += gmos[month - 1];
    s += ' ';
  }
  char y[16];
  int a = year < 0 ? -year : year;
  std::snprintf(y, sizeof y, vers == 7 ? "%d" : "%03d", a);
  s += y;
  if (year < 0) s += vers == 7 ? " BCE" : " B.C.";
  return s;
}

expged gedexport(const expopts& o) {
  expged r;
  exporter{o, r}.run();
  return r;
}

}  // namespace kinkit

#include "graph/loader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/arena.h"
#include "platform/diagnostics.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/zero_table.h"

namespace kinkit {

namespace {

// The next chain of cm.
void chnext(chnmks& cm) {
  if (++cm.id == 0) {
    cm.mk.clear();
    cm.id = 1;
  }
}

// Marks n in the chain of what (records of file df, fn before it is open);
// says so when it was met before.
bool looped(chnmks& cm, int16_t n, const char* what, const rcdftyp* df, const char* fn) {
  uint32_t& m = cm.mk[static_cast<uint16_t>(n)];
  if (m != cm.id) {
    m = cm.id;
    return false;
  }
  if (ldwants(ldln::fault))
    ldput(ldln::fault, "Chain of " + std::string(what) + " loops back to record " +
                           std::to_string(n) + " of file " + (df ? df->name : fn) +
                           "; not followed further\n");
  return true;
}

// Whether rin stands on the line through which r was reached: with up, r
// and the ancestors below it down to the subject; else r and its forebears
// up to the ancestor it descends from. Such a person is his or her own
// ancestor (or descendant), and following the loop would repeat it up to the
// generation limit, so it is left out there, with one line.
bool ownln(const reltyp* r, int16_t rin, bool up) {
  if (!(up ? graph.uplp : graph.dwlp)) return false;
  for (; r; r = up || r->gd > 0 ? r->tie : nullptr) {
    if (r->rin != rin) continue;
    if (ldwants(ldln::fault))
      ldput(ldln::fault, "Person " + std::to_string(rin) + " of file " +
                             (paf.inrdf ? paf.inrdf->name : std::string("indiv2.dat")) +
                             " is his or her own " + (up ? "ancestor" : "descendant") +
                             "; not loaded again as " + (up ? "a parent" : "a child") + "\n");
    return true;
  }
  return false;
}

// The links between persons 1 to n - 1: person x's targets are
// to[at[x]] to to[at[x + 1] - 1].
struct links {
  std::vector<uint32_t> at;
  std::vector<int16_t> to;
};

// Whether the links close a loop: what is left once every person no link
// reaches is taken away, again and again.
bool haslp(const links& l) {
  const size_t n = l.at.size() - 1;
  std::vector<uint32_t> in(n);
  for (int16_t t : l.to) ++in[static_cast<size_t>(t)];
  std::vector<size_t> free;
  for (size_t i = 0; i < n; ++i)
    if (in[i] == 0) free.push_back(i);
  size_t left = n;
  while (!free.empty()) {
    const size_t i = free.back();
    free.pop_back();
    --left;
    for (uint32_t k = l.at[i]; k < l.at[i + 1]; ++k)
      if (--in[static_cast<size_t>(l.to[k])] == 0) free.push_back(static_cast<size_t>(l.to[k]));
  }
  return left != 0;
}

// Finds, once per opened database, whether a loop runs through its links the
// load follows: a person's parents (parmarr, then hu and wif) for uplp, a
// person's children (the own marriages by ownmarr and huom or wifom, each
// one's children by ch and oldsib, a chain ending where it repeats) for dwlp.
// Without a loop no person stands on the line of his or her own child or
// parent (ownln). It finds too whether a person's chain of marriages, or the
// chains of children of a person's marriages, meet a record twice (chlp):
// without that no chain the loader follows loops (looped). A record not
// held in memory counts as a loop.
void lpfnd() {
  graph_state& g = graph;
  if (g.lpop == paf.dfopns + 1) return;
  g.lpop = paf.dfopns + 1;
  g.uplp = g.dwlp = g.chlp = true;
  if (!paf.inrdf || !paf.fmrdf) return;
  const int64_t n = std::min<int64_t>(dfsize(paf.inrdf) / indvlg, 32768);
  auto indv = [&](int16_t rin, indvstr& r) {
    const uint8_t* b = rcmem(paf.inrdf, rin);
    if (b) decode_indv(b, r);
    return b != nullptr;
  };
  auto fam = [&](int16_t m, famstr& f) {
    const uint8_t* b = rcmem(paf.fmrdf, m);
    if (b) decode_fam(b, f);
    return b != nullptr;
  };
  auto node = [&](int16_t t) { return t > 0 && t < n; };   // beyond: a record read as zeros
  links up, dw;
  up.at.assign(static_cast<size_t>(std::max<int64_t>(n, 1)) + 1, 0);
  dw.at = up.at;
  std::vector<uint32_t> mseen(65536), cseen(65536);   // by record number: the walk that met it
  uint32_t walk = 0;
  bool rpt = false;   // a chain met a record twice
  indvstr r, c;
  famstr f;
  for (int16_t x = 1; x < n; ++x) {
    if (!indv(x, r)) return;
    if (r.parmarr != 0) {
      if (!fam(r.parmarr, f)) return;
      for (int16_t p : {f.hu, f.wif})
        if (node(p)) up.to.push_back(p);
    }
    ++walk;
    for (int16_t m = r.ownmarr; m != 0;) {
      if (mseen[static_cast<uint16_t>(m)] == walk) {
        rpt = true;
        break;
      }
      mseen[static_cast<uint16_t>(m)] = walk;
      if (!fam(m, f)) return;
      for (int16_t k = f.ch; k != 0;) {
        if (cseen[static_cast<uint16_t>(k)] == walk) {
          rpt = true;
          break;
        }
        cseen[static_cast<uint16_t>(k)] = walk;
        if (!node(k)) break;
        dw.to.push_back(k);
        if (!indv(k, c)) return;
        k = c.oldsib;
      }
      m = r.sex == 'M' ? f.huom : f.wifom;
    }
    up.at[static_cast<size_t>(x) + 1] = static_cast<uint32_t>(up.to.size());
    dw.at[static_cast<size_t>(x) + 1] = static_cast<uint32_t>(dw.to.size());
  }
  g.uplp = haslp(up);
  g.dwlp = haslp(dw);
  g.chlp = rpt;
}

}  // namespace

void getspse(reltyp* r, mrrtyp* f, int16_t p) {
  bool man = r->sex == 'M';
  reltyp* s = nullptr;
  if (p != 0) {
    s = getinv(r, f, p, r->gu, r->gd);
    s->sp = -2;
    s->ystm = f;
    s->tie = r;
  }
  (man ? f->wf : f->hu) = s;
}

void getcchn(int16_t c, reltyp* r, mrrtyp* f, int16_t skp) {
  reltyp* lst = nullptr;
  const bool lp = graph.chlp;
  if (lp) chnext(graph.chmks);
  while (c != 0) {
    if (lp && looped(graph.chmks, c, "children", paf.inrdf, "indiv2.dat")) break;
    if (c == skp || ownln(r, c, false)) {
      c = rdldrc(c).osb;
      continue;
    }
    reltyp* ch = getinv(r, f, c, r->gu, static_cast<int16_t>(r->gd + 1));
    ch->ystm = lst;
    f->fsch = ch;
    lst = ch;
    c = graph.ldrcs[static_cast<uint16_t>(c)].osb;
  }
}

void getmchn(reltyp* r, int16_t skp) {
  bool man = r->sex == 'M';
  int16_t m = r->owm;
  mrrtyp* pv = nullptr;
  const bool lp = graph.chlp;
  if (lp) chnext(graph.mrmks);
  while (m != 0) {
    if (lp && looped(graph.mrmks, m, "marriages", paf.fmrdf, "marr2.dat")) break;
    mrrtyp* f;
    ldfam rc;
    if (mrrtyp* tf = tiemrf(r); tf && tf->mrin == m) {
      rc = rdldfm(m);
      f = tf;
    } else {
      const mrrread rd = getmrr(m);
      f = rd.f;
      rc = rd.rc;
      getspse(r, f, man ? rc.wif : rc.hu);
    }
    if (!pv)
      r->fsmrf = f;
    else
      (man ? pv->nxhum : pv->nxwfm) = f;
    if (r->gd < graph.dwmx && r->sp >= 0) getcchn(rc.ch, r, f, skp);
    m = man ? rc.huom : rc.wifom;
    pv = f;
  }
}

void getprn(reltyp* c) {
  if (c->prm == 0) return;
  const mrrread rd = getmrr(c->prm);
  mrrtyp* f = rd.f;
  int16_t hu = rd.rc.hu, wif = rd.rc.wif;
  // c's line runs through ancestors only, down to the subject. A parent
  // left out there counts as not on file.
  if (hu != 0 && ownln(c, hu, true)) hu = 0;
  if (wif != 0 && ownln(c, wif, true)) wif = 0;
  int16_t gu = static_cast<int16_t>(c->gu + 1);
  if (hu != 0) {
    reltyp* fa = getinv(c, f, hu, gu, c->gd);
    fa->sp = c->prm;
    fa->ystm = f;
    f->hu = fa;
  }
  if (wif != 0) {
    reltyp* mo = getinv(c, f, wif, gu, c->gd);
    mo->sp = hu != 0 ? static_cast<int16_t>(-c->prm) : c->prm;
    mo->ystm = f;
    mo->mthr = 1;
    f->wf = mo;
  }
}

void getrls(int16_t umx, int16_t dmx) {
  graph_state& g = graph;
  lpfnd();
  g.nbrels = 0;
  size_t m0 = arnleft();
  g.dupqon = true;
  try {
    for (reltyp* r = g.fsrl; r; r = r->nxr) {
      if (isspse(r)) continue;
      if (diag.showinp && (r->gu < umx || r->gd < dmx)) ldput(ldln::trace, "\n");
      int16_t skp = r->gu != 0 && r->gd == 0 && r->tie ? r->tie->rin : 0;
      getmchn(r, skp);
      if (r->gu < umx && r->gd == 0) getprn(r);
    }
  } catch (...) {   // what was said comes before what stops the load
    g.dupqon = false;
    ldflush();
    throw;
  }
  g.dupqon = false;
  ldflush();
  pyowed();   // the reader holds the record read last, as if none was skipped
  if (!ldwants(ldln::end)) return;
  size_t m1 = arnleft();
  size_t usd = m0 - m1;
  std::string ln = " ";
  fmtint(ln, g.nbrels);
  ln += " relatives read  into ";
  fmtint(ln, static_cast<long>(usd));
  ln += " bytes (=";
  fmtint(ln, static_cast<long>(usd / (g.nbrels + 1)));
  ln += "/relative) ";
  fmtint(ln, static_cast<long>(m1));
  ln += " left\n";
  ldput(ldln::end, ln);
}

void grclr() {
  graph_state& g = graph;
  g.fsrl = nullptr;
  g.lsrl = nullptr;
  for (reltyp*& h : g.nsrtix) h = nullptr;
  for (int16_t& w : g.rmks) w = 0;
  g.nbrels = 0;   // else the count left by the last load may give the subject a progress line
  arnclr();
}

void ldrls(int16_t i) {
  grclr();
  if (diag.showinp) ldput(ldln::trace, "\n\n--------------" + std::to_string(i) + "-\n");
  getinv(nullptr, nullptr, i, 0, 0);
  pyowed();
  std::string nm = getprnm(0);
  if (diag.showinp && graph.sink.entry) graph.sink.entry(graph.fsrl);   // its name is not stored yet
  if (ldwants(ldln::start)) ldput(ldln::start, "Loading relatives of " + nm + "\n");
  getrls(graph.upmx, graph.dwmx);
}

int nmbkt(const char* key) {
  if (static_cast<unsigned char>(key[0]) >= 0x80) return nsrtne - 1;  // not a Latin letter
  int b = key[0] - 64;
  return b < 0 ? 0 : b > nsrtne - 1 ? nsrtne - 1 : b;
}

char* mkrf(const char* tx) {
  size_t n = std::strlen(tx) + 1;
  char* p = static_cast<char*>(arnget(n));
  std::memcpy(p, tx, n);
  return p;
}

// Each bucket is sorted stably by sort key, then by the name's bytes, which
// gives the order of inserting every name after all names that compare less
// or equal. A plain ASCII name is its own key.
void srtnms() {
  struct ent {
    reltyp* r;
    const char* key;
    const char* nm;
  };
  std::vector<ent> bkt[nsrtne];
  graph_state& g = graph;
  for (reltyp*& h : g.nsrtix) h = nullptr;
  g.nins.clear();
  g.ninst = 0;
  for (reltyp* r = g.fsrl; r; r = r->nxr) {
    ++g.nins[static_cast<uint16_t>(r->rin)];
    ++g.ninst;
    if (r->dup != 0) continue;
    const char* nm = mkrf(getprnm(r->rin));
    setnme(r->rin, nm);   // for every instance of the person
    const char* k = nm;
    for (const char* p = nm; *p; ++p) {
      if (static_cast<unsigned char>(*p) >= 0x80) {
        std::string key = text_sortkey(nm);
        k = key == nm ? nm : mkrf(key.c_str());
        break;
      }
    }
    bkt[nmbkt(k)].push_back({r, k, nm});
  }
  for (int b = 0; b < nsrtne; ++b) {
    std::vector<ent>& v = bkt[b];
    std::stable_sort(v.begin(), v.end(), [](const ent& x, const ent& y) {
      int c = std::strcmp(x.key, y.key);
      if (c == 0 && (x.key != x.nm || y.key != y.nm)) c = std::strcmp(x.nm, y.nm);
      return c < 0;
    });
    reltyp* nx = nullptr;
    for (size_t i = v.size(); i-- > 0;) {
      v[i].r->nxs = nx;
      nx = v[i].r;
    }
    g.nsrtix[b] = nx;
  }
  g.nsok = true;
}

}  // namespace kinkit

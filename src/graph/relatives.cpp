#include "graph/relatives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/arena.h"
#include "platform/diagnostics.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/zero_table.h"

namespace kinkit {

graph_state graph;

namespace {

rlinst& frstof(int16_t rin) { return graph.frst[static_cast<uint16_t>(rin)]; }
reltyp* relat(uint32_t n) { return static_cast<reltyp*>(arnptr(n, graph.arena)); }

// The parts written one after another as one line of kind k to the sink,
// after the duplicate lines held (callers test ldwants first, so that
// nothing is read for a dropped line).
template <class... T>
void ldcat(ldln k, const T&... parts) {
  ldflush();
  std::string& s = graph.ln;
  s.clear();
  (fmtadd(s, parts), ...);
  graph.sink.line(k, s);
}

// The bytes of lines held before they are written.
constexpr size_t dupqsz = 65536;
// What every "***dup rin" line begins with.
constexpr std::string_view duphd = "***dup rin ";

// Keeps line s as e's "***dup rin" line: its text between the head and the
// line end, after a byte of its length (a longer text is not kept).
void kpdup(ldrec& e, std::string_view s) {
  const std::string_view t = s.substr(duphd.size(), s.size() - duphd.size() - 1);
  if (t.size() > 255) return;
  const auto [at, p] = graph.dupbks.take(t.size() + 1);
  p[0] = static_cast<char>(t.size());
  std::memcpy(p + 1, t.data(), t.size());
  e.dupat = at + 1;
}

// The kept text of e's "***dup rin" line: a byte of its length, then the text.
const char* duptx(const ldrec& e) { return graph.dupbks.at(e.dupat - 1); }

// Writes e's kept "***dup rin" line at p (at most 267 bytes); returns its end.
char* putdup(char* p, const ldrec& e) {
  const char* t = duptx(e);
  const size_t n = static_cast<unsigned char>(t[0]);
  std::memcpy(p, duphd.data(), duphd.size());
  p += duphd.size();
  std::memcpy(p, t + 1, n);
  p[n] = '\n';
  return p + n + 1;
}

}  // namespace

const char* nme(const reltyp* r) {
  const char* nm = graph.nmes[static_cast<uint16_t>(r->rin)];
  return nm ? nm : "";
}

void setnme(int16_t rin, const char* nm) {
  graph.nmes[static_cast<uint16_t>(rin)] = nm;
  graph.nmeset = true;
}

bool ldwants(ldln k) {
  const ldsink& s = graph.sink;
  if (!s.line) return false;
  return !s.quiet || k == ldln::fault || k == ldln::trace;
}

void ldput(ldln k, std::string_view s) {
  if (!ldwants(k)) return;
  ldflush();
  graph.sink.line(k, s);
}

void ldflush() {
  graph_state& g = graph;
  if (g.dupqn == 0) return;
  const size_t n = std::exchange(g.dupqn, 0);
  g.sink.line(ldln::dup, std::string_view(g.dupq, n));
}

namespace {

// The loader's entry of record n in tbl: read by rd and taken by take, or
// kept from an earlier reading, which is then owed (pyowed). A record of df
// read from memory untraced is kept.
template <class E, class R, class T>
E& rdkept(zero_table<E>& tbl, int32_t& owed, int16_t n, R rd, const rcdftyp* df, T take) {
  E& e = tbl[static_cast<uint16_t>(n)];
  if (e.kept) {
    owed = n;
    return e;
  }
  if (!rcmem(df, n)) ldflush();   // the reader may say it cannot read it
  take(e, rd(n));
  owed = -1;
  graph.ldrcset = true;
  e.kept = !diag.showinp && rcmem(df, n);
  return e;
}

ldrec& rdrc(int16_t rin) {
  return rdkept(graph.ldrcs, graph.owed, rin, read_indv, paf.inrdf, [](ldrec& e, const indvstr& in) {
    e.prm = in.parmarr;
    e.owm = in.ownmarr;
    e.osb = in.oldsib;
    e.sex = in.sex;
  });
}

}  // namespace

const ldrec& rdldrc(int16_t rin) { return rdrc(rin); }

const ldfam& rdldfm(int16_t mrin) {
  return rdkept(graph.ldfms, graph.fmowed, mrin, read_marr, paf.fmrdf, [](ldfam& e, const famstr& f) {
    e.hu = f.hu;
    e.wif = f.wif;
    e.ch = f.ch;
    e.huom = f.huom;
    e.wifom = f.wifom;
  });
}

void pyowed() {
  graph_state& g = graph;
  if (g.owed >= 0) read_indv(static_cast<int16_t>(std::exchange(g.owed, -1)));
  if (g.fmowed >= 0) read_marr(static_cast<int16_t>(std::exchange(g.fmowed, -1)));
}

namespace {

// The "***dup rin" line of rin made from its record (e's, read last or
// owed), kept in e when the record is.
[[gnu::noinline]] void mkdup(int16_t rin, ldrec& e) {
  ldflush();   // the name's reading may say something
  pyowed();
  ldcat(ldln::dup, "***dup rin ", fmtd{rin}, '=', fmtd{rin}, ' ', getprnm(0), '\n');
  if (e.kept) kpdup(e, graph.ln);
}

// Writes a kept "***dup rin" line of e to the sink, alone.
[[gnu::noinline]] void wrdup(const ldrec& e) {
  char ln[272];
  graph.sink.line(ldln::dup, std::string_view(ln, static_cast<size_t>(putdup(ln, e) - ln)));
}

// duprin for rin, whose instances are in and whose record's entry is e.
reltyp* dupof(int16_t rin, const rlinst& in, ldrec& e) {
  graph_state& g = graph;
  int p = rin % rmksne;
  if (p < 0) p += rmksne;
  int16_t& w = g.rmks[p / 16];
  const auto bit = static_cast<int16_t>(1 << (p % 16));
  if (w & bit) {
    if (reltyp* r = relat(in.f)) {
      if (ldwants(ldln::dup)) {
        // A kept record's line is made once; under showinp every line is
        // made again, so that the reading of its name is traced.
        if (!e.dupat || diag.showinp) {
          mkdup(rin, e);
        } else if (!g.dupqon) {
          wrdup(e);
        } else {
          g.dupqn = static_cast<size_t>(putdup(g.dupq + g.dupqn, e) - g.dupq);
          if (g.dupqn >= dupqsz) ldflush();
        }
      }
      return r;
    }
  }
  w = static_cast<int16_t>(w | bit);
  return nullptr;
}

// The progress line of the relative just made, at gu and gd; while getrls
// runs it is held with the dup lines when naming it says nothing.
[[gnu::noinline]] void prgln(int16_t gu, int16_t gd) {
  graph_state& g = graph;
  pyowed();   // a kept record: read from memory, silently
  const bool hld = g.dupqon && !diag.showinp && prnmmem(paf.inrc);
  if (!hld) ldflush();
  std::string& s = g.ln;
  s.clear();
  fmtadd(s, "Read relative");
  fmtadd(s, fmtd{g.nbrels, 5});
  s += ':';
  s += text_padr(getprnm(0), 30);
  s += " in a-level ";
  fmtadd(s, fmtd{gu});
  s += ", d-level ";
  fmtadd(s, fmtd{gd});
  s += '\n';
  if (!hld || s.size() > sizeof g.dupq) {
    ldflush();
    g.sink.line(ldln::progress, s);
    return;
  }
  if (g.dupqn + s.size() > sizeof g.dupq) ldflush();
  std::memcpy(g.dupq + g.dupqn, s.data(), s.size());
  g.dupqn += s.size();
  if (g.dupqn >= dupqsz) ldflush();
}

// A new list forgets the instances of the old one.
void frstnew() {
  graph_state& g = graph;
  if (!g.fsrl && g.frstset) {
    g.frst.clear();
    g.frstset = false;
  }
}

}  // namespace

reltyp* duprin(int16_t rin) {
  frstnew();
  return dupof(rin, frstof(rin), graph.ldrcs[static_cast<uint16_t>(rin)]);
}

reltyp* getinv(reltyp* tie, mrrtyp*, int16_t rin, int16_t gu, int16_t gd) {
  graph_state& g = graph;
  if (!g.fsrl && g.ldrcset) {   // a new list: every record is read again
    g.ldrcs.clear();
    g.ldfms.clear();
    g.ldrcset = false;
    g.fmowed = -1;
    g.dupbks.clear();
    g.owed = -1;
  }
  ldrec& lr = rdrc(rin);
  frstnew();
  rlinst& in = frstof(rin);
  if (lr.dupat) __builtin_prefetch(duptx(lr));   // its line is written next
  reltyp* r = new (arntake(g.arena, sizeof(reltyp))) reltyp{};
  r->sex = lr.sex;
  r->prm = lr.prm;
  r->owm = lr.owm;
  if (reltyp* f = dupof(rin, in, lr)) {
    r->dup = 1;
    r->nxs = f;
    relat(in.l)->nxd = r;
    in.l = arnref(r, g.arena);
  } else if (!in.f) {
    in.f = in.l = arnref(r, g.arena);
    g.frstset = true;
  }
  if (!g.fsrl) {
    if (g.nmeset) {   // a new list: no name is stored yet
      g.nmes.clear();
      g.nmeset = false;
    }
    g.fsrl = r;
    g.nxrsqn = 0;
    g.nxfsqn = 0;
  } else {
    g.lsrl->nxr = r;
  }
  g.lsrl = r;
  g.nsok = false;
  r->sqn = ++g.nxrsqn;
  r->gu = gu;
  r->gd = gd;
  r->tie = tie;
  r->rin = rin;
  if (diag.showinp && ldwants(ldln::trace)) {
    ldflush();
    char pp[48];
    std::snprintf(pp, sizeof pp, "%p.%p ", static_cast<void*>(tie), static_cast<void*>(r));
    ldcat(ldln::trace, pp, fmtd{rin}, "   ", getprnm(0), ' ', r->sex, ' ', fmtd{r->owm}, " ^ ",
          fmtd{r->prm}, "  @ ", fmtd{gu}, ',', fmtd{gd}, '\n');
  }
  ++g.nbrels;
  if (g.nbrels % 50 == 0 && ldwants(ldln::progress)) prgln(gu, gd);
  return r;
}

mrrread getmrr(int16_t mrin) {
  const ldfam& rc = rdldfm(mrin);
  mrrtyp* f = new (arntake(graph.arena, sizeof(mrrtyp))) mrrtyp{};
  f->mrin = mrin;
  f->sqn = ++graph.nxfsqn;
  return {f, rc};
}

}  // namespace kinkit

#include "reports/lists.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/events.h"
#include "database/names_dates.h"
#include "database/records.h"
#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "relationship/terms.h"
#include "reports/destination.h"
#include "reports/lines.h"
#include "reports/notes.h"
#include "platform/format.h"
#include "platform/platform.h"
#include "platform/zero_table.h"
#include "reports/paging.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

lists_state lists;

namespace {

// The instance whose families are listed: the first one loaded that is not a
// married-in spouse (a spouse's own families are not loaded).
const reltyp* famsrc(const reltyp* r) {
  const reltyp* f = r->dup && r->nxs ? r->nxs : r;
  for (const reltyp* d = f; d; d = d->nxd)
    if (!isspse(d)) return d;
  return r;
}

// Marks rin in v; whether it was marked already.
bool mark(std::vector<bool>& v, int16_t rin) {
  const auto i = static_cast<uint16_t>(rin);
  const bool was = v[i];
  v[i] = true;
  return was;
}

}  // namespace

void dspdnds() {
  if (!getspecs(0, 3, 1)) return;
  do {
    lists.dnds = dndslist{};
    izdsp(" Descendants of ", graph.fsrl);
    wrdnds(1, graph.fsrl);
  } while (!tmdsp());
}

int wrdnds(int lv, const reltyp* r) {
  const std::string pfx(3 * static_cast<std::size_t>(lv - 1), ' ');
  const std::string tl = std::to_string(lv) + ".";
  const bool above = lists.dnds.full[static_cast<uint16_t>(r->rin)];
  if (!shwrel(pfx.c_str(), tl.c_str(), r, above)) return 0;
  if (above) return 1;   // listed in full further up
  mark(lists.dnds.full, r->rin);
  mark(lists.dnds.shown, r->rin);
  const reltyp* f = famsrc(r);
  for (const mrrtyp* m = f->fsmrf; m; m = nxfam(f, m)) {
    if (!shwspe(pfx.c_str(), spsin(f, m), m->mrin)) return 0;
    for (const reltyp* c = m->fsch; c; c = ysib(c))
      if (!wrdnds(lv + 1, c)) return 0;
  }
  return 1;
}

int shwrel(const char* pfx, const char* tl, const reltyp* r, bool above) {
  const indvstr& in = read_indv(r->rin);
  if (!countdl(1)) return 0;
  const std::string epfx = std::string(pfx) + "         ";
  dsprid(pfx, tl, r, "\n");
  showev(epfx.c_str(), "birth: ", &in.birth, "\n");
  if (above) {
    if (!countdl(1)) return 0;
    fmtcat(output.otfp, epfx, " previously encountered. See above\n");
    return 1;
  }
  showev(epfx.c_str(), "death: ", &in.death, "\n");
  dspnts(epfx.c_str(), "", in.notes);
  return 1;
}

int shwspe(const char* pfx, const reltyp* r, int16_t mrin) {
  if (mrin == 0) return 1;
  const int w = showev(pfx, "  married ", &read_marr(mrin).mrg, "");
  if (w == 0) return 0;
  if (w == -1) {
    if (!countdl(1)) return 0;
    fmtcat(output.otfp, pfx, "  married ");
  }
  fmtcat(output.otfp, '(', fmtd{mrin}, ")\n");
  if (!r) return 1;
  const bool above = mark(lists.dnds.shown, r->rin);
  return shwrel(pfx, "  ", r, above);
}

namespace {

// An instance's line as wraphl lays it out: its term's number and the
// record number of its tie (notie: none, "self").
struct insln {
  uint32_t trm;
  int32_t tie;
};
constexpr int32_t notie = 1 << 16;

// What wraphl writes an instance's line from: the term's number and the
// tie's record number of every instance, laid out in writing order; the
// lines "    term thru " by term number, and the names' lengths.
struct aphlly {
  std::vector<insln> ins;
  std::vector<std::string> pre;
  std::vector<uint16_t> nln;   // by record number; 0xffff: not yet measured
  std::string buf;             // the lines held for one write: the first n bytes
  size_t n = 0;
};

// Writes the lines ly holds.
void wrheld(aphlly& ly) {
  std::fwrite(ly.buf.data(), 1, ly.n, output.otfp);
  ly.n = 0;
}

// The lines "    term thru tie's name" of the instances ins[b, e), written
// in one piece as far as they fit on the page; false when the reader stops.
bool wrinss(aphlly& ly, size_t b, size_t e) {
  if (ly.buf.empty()) ly.buf.resize(size_t{1} << 16);
  for (size_t i = b; i < e; ++i) {
    const insln& in = ly.ins[i];
    const trment& t = usetrm(in.trm);
    if (!cntfits()) {   // a page break: what is held goes first
      wrheld(ly);
      if (!countdl(1)) return false;
    }
    if (in.trm >= ly.pre.size()) ly.pre.resize(in.trm + 1);
    std::string& pre = ly.pre[in.trm];
    if (pre.empty()) pre = "    " + t.tx + " thru ";
    std::string_view nm = "self";
    if (in.tie != notie) {
      const char* tn = graph.nmes[static_cast<uint16_t>(in.tie)];
      uint16_t& n = ly.nln[static_cast<uint16_t>(in.tie)];
      if (n == 0xffff) n = static_cast<uint16_t>(tn ? std::strlen(tn) : 0);
      nm = {tn ? tn : "", n};
    }
    const size_t k = pre.size() + nm.size() + 1;
    if (ly.n + k > ly.buf.size()) {   // the buffer is full: what it holds goes first
      wrheld(ly);
      if (k > ly.buf.size()) ly.buf.resize(k);
    }
    char* o = ly.buf.data() + ly.n;
    std::memcpy(o, pre.data(), pre.size());
    std::memcpy(o + pre.size(), nm.data(), nm.size());
    o[k - 1] = '\n';
    ly.n += k;
  }
  wrheld(ly);
  return true;
}

// dsprel, the instances' lines from ins[b, e) when ly is given, else along nxd.
int wrrel(const reltyp* r, aphlly* ly, size_t b, size_t e) {
  __builtin_prefetch(r->nxs);   // the next person of the index
  if (!countdl(1)) return 0;
  fmtcat(output.otfp, nme(r), '(', fmtd{r->rin}, ")\n");
  if (ly) {
    if (!wrinss(*ly, b, e)) return 0;
  } else {
    for (const reltyp* d = r; d; d = d->nxd) {
      const rlterm trm = dtmrl(d);
      if (!countdl(1)) return 0;
      fmtcat(output.otfp, "    ", trm.tx, " thru ", d->tie ? nme(d->tie) : "self", '\n');
    }
  }
  shwmrs("    ", r);
  const indvstr& iv = read_indv(r->rin);
  showev("    ", "birth: ", &iv.birth, "\n");
  showev("    ", "death: ", &iv.death, "\n");
  dspnts("    ", "", iv.notes);
  return 1;
}

// Every person of the name index, bucket by bucket, until the reader stops.
// What the instances' lines need (term and tie) is first laid out in the
// order they are written (a person's nxd chain is its instances in load
// order), in one pass along the list once the instances are counted (by
// srtnms, or else by a pass of its own), so that the writing reads no
// relative but the persons of the index.
void wraphl() {
  // By record number, in pages taken only where the load's records reach.
  zero_table<uint32_t> at(65536);   // instances, then where they end
  size_t n = 0;
  if (graph.nsok) {   // counted by srtnms
    for (const reltyp* h : graph.nsrtix)
      for (const reltyp* r = h; r; r = r->nxs) {
        const auto rin = static_cast<uint16_t>(r->rin);
        at[rin] = graph.nins[rin];
      }
    n = graph.ninst;
  } else {
    for (const reltyp* r = graph.fsrl; r; r = r->nxr, ++n) ++at[static_cast<uint16_t>(r->rin)];
  }
  size_t k = 0;
  for (const reltyp* h : graph.nsrtix)
    for (const reltyp* r = h; r; r = r->nxs) {
      uint32_t& a = at[static_cast<uint16_t>(r->rin)];
      const uint32_t c = a;
      a = static_cast<uint32_t>(k);
      k += c;
    }
  aphlly ly;
  zero_table<const reltyp*> fst(65536);   // by record number: the instance laid out first
  const bool laid = k == n;   // every instance's person is in the index once
  if (laid) {
    ly.ins.resize(n);
    ly.nln.assign(65536, 0xffff);
    for (const reltyp* r = graph.fsrl; r; r = r->nxr) {
      const auto rin = static_cast<uint16_t>(r->rin);
      if (!fst[rin]) fst[rin] = r;
      ly.ins[at[rin]++] = {trmno(r), r->tie ? int32_t{r->tie->rin} : notie};
    }
  }
  size_t p = 0;
  for (const reltyp* h : graph.nsrtix)
    for (const reltyp* r = h; r; r = r->nxs) {
      const auto rin = static_cast<uint16_t>(r->rin);
      const size_t e = laid ? at[rin] : p;
      // A person whose index entry is not its first instance is written along nxd.
      if (!wrrel(r, laid && fst[rin] == r ? &ly : nullptr, p, e)) return;
      p = e;
    }
}

}  // namespace

void aphlsrls() {
  if (!getspecs(3, 1, 2)) return;
  do {
    izdsp(" Relatives of ", graph.fsrl);
    wraphl();
  } while (!tmdsp());
}

int dsprel(const reltyp* r) { return wrrel(r, nullptr, 0, 0); }

// A marriage with a date or place counts a second line, as its event is
// written; both are counted before the line is begun, so that a page break
// never falls inside it.
int shwmrs(const char* pfx, const reltyp* r) {
  for (const mrrtyp* m = r->fsmrf; m; m = nxfam(r, m)) {
    const int mrin = std::abs(int{m->mrin});
    const evtyp e = getev(&read_marr(m->mrin).mrg);
    const char* dt = e.dt.tx;
    const std::string& pl = e.pl;
    const bool ev = *dt || !pl.empty();
    if (!countdl(1)) return 0;
    if (ev && !countdl(1)) return 0;
    fmtcat(output.otfp, pfx, "married(", fmtd{mrin}, ") ");
    dsprid("", "", spsin(r, m), "");
    if (ev) fmtcat(output.otfp, "  ", dt, ',', pl);
    std::fputc('\n', output.otfp);
  }
  return 1;
}

void dumprls() {
  if (!getspecs(3, 1, 1)) return;
  for (;;) {
    for (const reltyp* r = graph.fsrl; r; r = r->nxr) {
      dmprid("", "", r);
      const rlterm trm = dtmrl(r);
      // " %10s%s thru %s\n" with an empty text for %10s
      fmtcat(output.otfp, "           ", trm.tx, " thru ", r->tie ? getprnm(r->tie->rin) : "self",
             '\n');
    }
    // On a terminal with nothing typed ahead the dump stays until the reader
    // answers, as a report does; else the menu follows at once.
    const bool held = output.flty == 1 && interactive() && tokens.itk >= tokens.ntk && !kbhit();
    if (!held) break;
    if (tmdsp() != 0) return;
  }
  endotfp(output);   // the printer takes the dump as a job of its own; a file has it on disk
  if (output.bkty == 'r') output.bkty = 'w';
}

}  // namespace kinkit

// Arbitrary bytes as a GEDCOM file: read, mapped to records and encoded,
// with the links checked so that every chain a reader follows ends, also
// once the living are made private or left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "import/mapping.h"
#include "import/privacy.h"
#include "import/reader.h"
#include "import/writer.h"

using namespace kinkit;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void links(const impdb& db) {
  const int np = int(db.indv.size()), nf = int(db.fam.size()), nn = int(db.names.size());
  const int nt = int(db.notes.size());
  auto rin = [&](int v) { check(v >= 0 && v < np); };
  auto mrin = [&](int v) { check(v >= 0 && v < nf); };
  auto name = [&](int v) { check(v >= 0 && v < nn); };  // all stored positive
  auto event = [&](const eventstr& e) {
    for (int v : {e.plx1, e.plx2, e.plx3, e.plx4}) name(v);
  };
  for (int i = 1; i < np; ++i) {
    const indvstr& r = db.indv[size_t(i)];
    for (int v : {r.sname, r.gname1, r.gname2, r.gname3, r.title}) name(v);
    for (const eventstr* e : {&r.birth, &r.chrstn, &r.death, &r.burial}) event(*e);
    rin(r.oldsib);
    mrin(r.ownmarr);
    mrin(r.parmarr);
    check(r.notes < nt);
  }
  for (int i = 1; i < nf; ++i) {
    const famstr& f = db.fam[size_t(i)];
    for (int v : {f.hu, f.wif, f.ch}) rin(v);
    for (int v : {f.huom, f.wifom}) mrin(v);
    event(f.mrg);
    // The child chain ends, and holds children of this marriage only.
    int n = 0;
    for (int c = f.ch; c != 0; c = db.indv[size_t(c)].oldsib) {
      check(++n < np && db.indv[size_t(c)].parmarr == i);
    }
  }
  for (int i = 1; i < np; ++i) {
    // Marriage chains end, and hold marriages of this person only.
    bool man = db.indv[size_t(i)].sex == 'M';
    int n = 0;
    for (int m = db.indv[size_t(i)].ownmarr; m != 0;
         m = man ? db.fam[size_t(m)].huom : db.fam[size_t(m)].wifom) {
      check(++n < nf);
      check(db.fam[size_t(m)].hu == i || db.fam[size_t(m)].wif == i);
    }
    // Nobody is their own ancestor: walking up by fathers or by mothers ends.
    for (int side = 0; side < 2; ++side) {
      n = 0;
      for (int p = i; p != 0;) {
        int pm = db.indv[size_t(p)].parmarr;
        if (pm == 0) break;
        p = side ? db.fam[size_t(pm)].wif : db.fam[size_t(pm)].hu;
        check(++n < np);
      }
    }
  }
  for (int i = 1; i < nn; ++i) {
    const std::string& t = db.names[size_t(i)];
    check(!t.empty() && t.size() <= 19);
  }
  for (int i = 1; i < nt; ++i) {
    int next = db.notes[size_t(i)][0] | db.notes[size_t(i)][1] << 8;
    check(next == 0 || (next > i && next < nt));
  }
}

// Records of lv that are empty where db's are not.
int emptied(const impdb& db, const impdb& lv) {
  uint8_t none[indvlg], a[indvlg], b[indvlg];
  encode_indv(indvstr{}, none);
  int n = 0;
  for (size_t r = 1; r < lv.indv.size(); ++r) {
    encode_indv(db.indv[r], a);
    encode_indv(lv.indv[r], b);
    n += std::memcmp(b, none, indvlg) == 0 && std::memcmp(a, none, indvlg) != 0;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  gedfile f;
  gedlog log;
  gedread(raw, f, log);
  for (size_t k = 0; k < f.lns.size(); ++k)   // the records in file order, within the text
    check(f.lns[k].pos < f.tend && (k == 0 || f.lns[k - 1].pos < f.lns[k].pos));
  impdb db;
  if (!gedmap(f, db, log).empty()) return 0;
  links(db);
  std::string img[4];
  pafimages(db, img);
  // Made private or with the living left out, the links still hold. Born
  // after -3000: everyone with a date and no death is living.
  for (livmode mode : {livmode::priv, livmode::omit}) {
    impdb lv = db;
    livcount n = livapply(lv, livopts{mode, mode == livmode::omit ? -3000 : 0, geddate{2026, 6, 15}});
    if (!n.err.empty()) continue;
    // A person left out keeps an empty record, so everyone else keeps the number.
    check(lv.indv.size() == db.indv.size());
    check(emptied(db, lv) == n.omit);
    links(lv);
  }
  return 0;
}

#include "import/privacy.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace kinkit {

namespace {

constexpr int late = 99;  // a month or day not given: later than any

// A date after the cutoff, its missing parts taken at their latest.
bool after(const geddate& d, const geddate& cut) {
  int m = d.month ? d.month : late, dd = d.day ? d.day : late;
  return std::tie(d.year, m, dd) > std::tie(cut.year, cut.month, cut.day);
}

template <class F>
void eachchild(const impdb& db, size_t m, F fn) {
  for (int c = db.fam[m].ch; c != 0; c = db.indv[size_t(c)].oldsib) fn(c);
}

// Who is living, by the rules of livapply.
std::vector<uint8_t> living(const impdb& db, const livopts& o) {
  const size_t np = db.indv.size(), nf = db.fam.size();
  geddate cut = o.bornafter != 0 ? geddate{o.bornafter, late, late}
                                 : geddate{o.today.year - 110, o.today.month, o.today.day};
  std::vector<uint8_t> bydate(np, 0), near(np, 0), liv(np, 0);
  for (size_t r = 1; r < np; ++r) {
    const implife& l = db.life[r];
    bydate[r] = !l.dead && l.born.year != 0 && after(l.born, cut);
  }
  for (size_t m = 1; m < nf; ++m) {
    const famstr& f = db.fam[m];
    auto mark = [&](int r) {
      if (r != 0) near[size_t(r)] = 1;
    };
    if (f.hu != 0 && f.wif != 0) {
      if (bydate[size_t(f.wif)]) mark(f.hu);
      if (bydate[size_t(f.hu)]) mark(f.wif);
    }
    eachchild(db, m, [&](int c) {
      if (bydate[size_t(c)]) {
        mark(f.hu);
        mark(f.wif);
      }
    });
  }
  for (size_t r = 1; r < np; ++r) {
    const implife& l = db.life[r];
    liv[r] = bydate[r] || (!l.dead && l.born.year == 0 && near[r]);
  }
  return liv;
}

int16_t livingname(impdb& db) {
  auto it = std::find(db.names.begin() + 1, db.names.end(), "Living");
  if (it != db.names.end()) return int16_t(it - db.names.begin());
  db.names.push_back("Living");
  return int16_t(db.names.size() - 1);
}

// Keeps the given name "Living", the surname, sex and links.
void privatize(indvstr& p, int16_t livnm) {
  indvstr q;
  q.sname = p.sname;
  q.gname1 = livnm;
  q.sex = p.sex;
  q.oldsib = p.oldsib;
  q.ownmarr = p.ownmarr;
  q.parmarr = p.parmarr;
  p = q;
}

// Leaves out the persons marked 2 (their records stay, empty, so every other
// person keeps the record number) and the families that keep fewer than two
// of their members (the others are numbered again); returns the families
// left out.
int omit(impdb& db, const std::vector<uint8_t>& who) {
  const size_t np = db.indv.size(), nf = db.fam.size();
  auto kept = [&](int r) { return r != 0 && who[size_t(r)] != 2; };
  std::vector<uint8_t> keepf(nf, 0);
  std::vector<int16_t> nr(np, 0), nm(nf, 0);
  for (size_t r = 1; r < np; ++r)
    if (kept(int(r))) nr[r] = int16_t(r);  // every kept person keeps the record number
  int n = 0;
  int dropped = 0;
  for (size_t m = 1; m < nf; ++m) {
    int k = kept(db.fam[m].hu) + kept(db.fam[m].wif);
    eachchild(db, m, [&](int c) { k += kept(c); });
    keepf[m] = k >= 2;
    if (keepf[m])
      nm[m] = int16_t(++n);
    else
      ++dropped;
  }
  // The next kept record along a chain.
  auto sib = [&](int c) {
    while (c != 0 && !kept(c)) c = db.indv[size_t(c)].oldsib;
    return nr[size_t(c)];
  };
  auto next = [&](int m, bool hu) {
    while (m != 0 && !keepf[size_t(m)]) m = hu ? db.fam[size_t(m)].huom : db.fam[size_t(m)].wifom;
    return nm[size_t(m)];
  };
  impdb out;
  for (size_t r = 1; r < np; ++r) {
    if (!kept(int(r))) {  // an empty record, which nobody links to
      out.indv.push_back(indvstr{});
      out.life.push_back({});
      continue;
    }
    indvstr p = db.indv[r];
    if (p.parmarr != 0 && keepf[size_t(p.parmarr)]) {
      p.parmarr = nm[size_t(p.parmarr)];
      p.oldsib = sib(p.oldsib);
    } else {
      p.parmarr = p.oldsib = 0;
    }
    p.ownmarr = next(p.ownmarr, p.sex == 'M');
    out.indv.push_back(p);
    out.life.push_back(db.life[r]);
  }
  for (size_t m = 1; m < nf; ++m) {
    if (!keepf[m]) continue;
    famstr f = db.fam[m];
    f.hu = nr[size_t(f.hu)];
    f.wif = nr[size_t(f.wif)];
    f.ch = sib(f.ch);
    f.huom = next(f.huom, true);
    f.wifom = next(f.wifom, false);
    out.fam.push_back(f);
    out.famresn.push_back(db.famresn[m]);
  }
  // A chain field no kept person follows any more (a left-out spouse's) is
  // cleared.
  std::vector<uint8_t> usedhu(out.fam.size(), 0), usedwif(out.fam.size(), 0);
  for (size_t r = 1; r < out.indv.size(); ++r) {
    bool man = out.indv[r].sex == 'M';
    for (int m = out.indv[r].ownmarr; m != 0;) {
      (man ? usedhu : usedwif)[size_t(m)] = 1;
      m = man ? out.fam[size_t(m)].huom : out.fam[size_t(m)].wifom;
    }
  }
  for (size_t m = 1; m < out.fam.size(); ++m) {
    if (!usedhu[m]) out.fam[m].huom = 0;
    if (!usedwif[m]) out.fam[m].wifom = 0;
  }
  for (impid& id : db.ids) {
    id.rn = id.fam ? nm[size_t(id.rn)] : nr[size_t(id.rn)];
    if (id.rn == 0) id.mark = "left out";
  }
  db.indv = std::move(out.indv);
  db.life = std::move(out.life);
  db.fam = std::move(out.fam);
  db.famresn = std::move(out.famresn);
  return dropped;
}

// Drops the name and notes records no record names any more; the others keep
// their order.
std::string compact(impdb& db) {
  std::vector<int> nn(db.names.size(), 0);
  auto places = [](eventstr& e) {
    return std::array<int16_t*, 4>{&e.plx1, &e.plx2, &e.plx3, &e.plx4};
  };
  auto eachname = [&](auto fn) {
    for (size_t r = 1; r < db.indv.size(); ++r) {
      indvstr& p = db.indv[r];
      for (int16_t* v : {&p.sname, &p.gname1, &p.gname2, &p.gname3, &p.title}) fn(*v);
      for (eventstr* e : {&p.birth, &p.chrstn, &p.death, &p.burial})
        for (int16_t* v : places(*e)) fn(*v);
    }
    for (size_t m = 1; m < db.fam.size(); ++m)
      for (int16_t* v : places(db.fam[m].mrg)) fn(*v);
  };
  eachname([&](int16_t v) {
    if (v > 0) nn[size_t(v)] = 1;
  });
  std::vector<std::string> names{1};
  for (size_t i = 1; i < nn.size(); ++i)
    if (nn[i]) {
      nn[i] = int(names.size());
      names.push_back(std::move(db.names[i]));
    }
  if (names.size() - 1 > size_t(mxrcno))  // "Living" one more than all there were
    return toomany("name records", names.size() - 1);
  eachname([&](int16_t& v) {
    if (v > 0) v = int16_t(nn[size_t(v)]);
  });
  db.names = std::move(names);

  auto nextnt = [&](size_t t) { return size_t(db.notes[t][0] | db.notes[t][1] << 8); };
  std::vector<uint16_t> tn(db.notes.size(), 0);
  for (size_t r = 1; r < db.indv.size(); ++r)
    for (size_t t = db.indv[r].notes; t != 0 && !tn[t]; t = nextnt(t)) tn[t] = 1;
  decltype(db.notes) notes{1};
  for (size_t t = 1; t < tn.size(); ++t)
    if (tn[t]) {
      tn[t] = uint16_t(notes.size());
      notes.push_back(db.notes[t]);
    }
  for (size_t t = 1; t < notes.size(); ++t) {
    size_t nx = tn[size_t(notes[t][0] | notes[t][1] << 8)];
    notes[t][0] = uint8_t(nx & 0xFF);
    notes[t][1] = uint8_t(nx >> 8);
  }
  for (size_t r = 1; r < db.indv.size(); ++r) db.indv[r].notes = tn[db.indv[r].notes];
  db.notes = std::move(notes);
  return {};
}

}  // namespace

livcount livapply(impdb& db, const livopts& o) {
  livcount n;
  if (o.mode == livmode::keep) return n;
  const size_t np = db.indv.size(), nf = db.fam.size();
  std::vector<uint8_t> liv = living(db, o), who(np, 0);  // who: 1 private, 2 left out
  for (size_t r = 1; r < np; ++r) {
    who[r] = liv[r] && o.mode == livmode::omit ? 2 : liv[r] || db.life[r].resn ? 1 : 0;
    if (who[r] == 1) ++n.priv;
    if (who[r] == 2) ++n.omit;
  }
  // The left-out are first made private too, so that nothing of them stays
  // in the names and notes.
  if (n.priv + n.omit > 0) {
    int16_t livnm = livingname(db);
    for (size_t r = 1; r < np; ++r)
      if (who[r]) privatize(db.indv[r], livnm);
  }
  for (size_t m = 1; m < nf; ++m) {
    famstr& f = db.fam[m];
    if (who[size_t(f.hu)] || who[size_t(f.wif)] || db.famresn[m]) {
      f.mrg = eventstr{};
      f.mrgsl = sealstr{};
    }
  }
  for (impid& id : db.ids) {
    id.name = id.fam ? impfamname(db, id.rn) : impname(db, id.rn);
    if (!id.fam && who[size_t(id.rn)] == 1) id.mark = "private";
  }
  if (n.omit > 0) n.famomit = omit(db, who);
  n.err = compact(db);
  return n;
}

}  // namespace kinkit

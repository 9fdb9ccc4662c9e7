#include "database/names_dates.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "database/qualifiers.h"
#include "platform/diagnostics.h"
#include "platform/format.h"
#include "platform/text.h"

namespace kinkit {

const char mos[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

namespace {

// The entry of individual rin, or of the record in paf.inrc (read last) when
// rin <= 0: null unless that record's name numbers nn are the ones the file's
// image holds for it (paf.inrc may have been changed since it was read).
prnmtyp* prnmof(int32_t rin, const int16_t nn[4]) {
  names_state& n = paf.names;
  if (diag.showinp || !paf.inrdf || !paf.nmrdf) return nullptr;
  if (rin <= 0) rin = paf.inrdf->crrc;
  if (n.prnmop != paf.dfopns) {
    n.prnmop = paf.dfopns;
    const int64_t k = dfsize(paf.inrdf) / indvlg;
    n.prnms.assign(static_cast<size_t>(std::clamp<int64_t>(k, 0, 32768)), prnmtyp{});
    n.prnmbk.clear();
  }
  if (rin <= 0 || rin >= static_cast<int32_t>(n.prnms.size())) return nullptr;
  const uint8_t* b = rcmem(paf.inrdf, rin);
  for (int i = 0; i < 4; ++i) {
    if (!b || static_cast<int16_t>(b[2 * i] | b[2 * i + 1] << 8) != nn[i]) return nullptr;
  }
  return &n.prnms[static_cast<size_t>(rin)];
}

}  // namespace

void rdccnm(std::string& txt, const char* sep, int nn) {
  txt += sep;
  if (nn == 0) return;
  char wk[120];
  read_name(std::abs(nn), wk);
  const std::size_t at = txt.size();
  txt += wk;
  if (nn > 0) return;
  // Capitals in place; a text beyond ASCII goes through the case rules.
  bool wide = false;
  for (std::size_t i = at; i < txt.size(); ++i) {
    char& ch = txt[i];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    wide |= static_cast<unsigned char>(ch) >= 0x80;
  }
  if (!wide) return;
  std::string nm(txt, at);
  txt.resize(at);
  text_upper(nm);
  txt += nm;
}

void rdccintl(std::string& txt, const char* sep, int nn) {
  txt += sep;
  if (nn == 0) return;
  char wk[30];
  read_name(std::abs(nn), wk);
  std::string nm(wk, text_cluster(wk, 0));  // the first character, a whole cluster
  if (nn < 0) text_upper(nm);
  txt += nm;
}

bool prnmmem(const indvstr& in) {
  if (!paf.nmrdf) return false;
  for (const int16_t n : {in.sname, in.gname1, in.gname2, in.gname3})
    if (n != 0 && !rcmem(paf.nmrdf, std::abs(int{n}))) return false;
  return true;
}

// A name taken from the cache reads no name record: paf.nmrdf->crrc stays
// the record the reader read last.
const char* getprnm(int16_t rin) {
  std::string& nm = paf.names.prnm;  // up to 79 characters, held whole
  const indvstr& in = rin > 0 ? read_indv(rin) : paf.inrc;
  const int16_t nn[4] = {in.sname, in.gname1, in.gname2, in.gname3};
  prnmtyp* c = prnmof(rin, nn);
  if (c && c->set) {
    nm.assign(paf.names.prnmbk.at(c->off), c->len);
    return nm.c_str();
  }
  nm.clear();
  rdccnm(nm, "", -in.sname);
  rdccnm(nm, ",", in.gname1);
  rdccnm(nm, " ", in.gname2);
  rdccnm(nm, " ", in.gname3);
  if (c && !c->set && prnmmem(in)) {
    const auto [off, p] = paf.names.prnmbk.take(nm.size());
    std::memcpy(p, nm.data(), nm.size());
    c->off = off;
    c->len = static_cast<uint16_t>(nm.size());
    c->set = true;
  }
  return nm.c_str();
}

// Every part in capitals whatever the sign stored: the word find tells name
// letters from filler letters by case alone.
const char* getflnm(int16_t rin) {
  std::string& nm = paf.names.flnm;
  const indvstr& in = rin > 0 ? read_indv(rin) : paf.inrc;
  nm.clear();
  rdccnm(nm, "", -std::abs(in.gname1));
  rdccintl(nm, "", -std::abs(in.gname2));
  rdccnm(nm, "", -std::abs(in.sname));
  // Code page 437 letters as UTF-8, which has their capitals.
  if (std::string u = display_text(nm); u != nm) {
    text_upper(u);
    nm = u;
  }
  return nm.c_str();
}

dttyp convdate(const date4& d) {
  dttyp r;
  char* dt = r.tx;   // at most 12 characters
  r.year = static_cast<int16_t>(static_cast<int8_t>(d.byte1date) * 16 + (d.byte2date >> 4));
  r.month = static_cast<int16_t>((d.byte2date & 0x0f) * 2 + (d.byte3date >> 7));
  r.day = static_cast<int16_t>((d.byte3date >> 2) & 0x1f);
  if (r.year == 0) return r;
  const char* mo = r.month >= 1 && r.month <= 12 ? mos[r.month - 1] : r.day != 0 ? "?" : " ";
  // "%d %s %d" with the day, else "%s %d"
  char wk[24];   // room for what the compiler cannot rule out
  char* p = wk;
  if (r.day != 0) {
    p = putint(p, r.day);
    *p++ = ' ';
  }
  while (*mo) *p++ = *mo++;
  *p++ = ' ';
  *putint(p, r.year) = '\0';
  // A qualifier stands before the date without its leading blanks: as a
  // word when the whole fits 12 characters, else as a one-character mark.
  const date_qualifier q = date_qualifier_of(d.byte4date);
  static constexpr char words[][5] = {"abt ", "bef ", "aft ", "bet ", "cal ", "est "};
  static const char marks[] = {'~', '<', '>', '~', '~', '~'};
  const char* b = wk;
  while (*b == ' ') ++b;
  const size_t n = std::strlen(b);
  const size_t k = size_t(q - dq_about);
  if (q != dq_none && 4 + n <= 12)
    std::strcat(std::strcpy(dt, words[k]), b);
  else if (q != dq_none && 1 + n <= 12)
    std::strcpy(dt + 1, b), dt[0] = marks[k];
  else
    std::memcpy(dt, wk, std::min(std::strlen(wk), sizeof r.tx - 1));
  return r;
}

}  // namespace kinkit

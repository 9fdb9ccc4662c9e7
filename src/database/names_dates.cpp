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

int16_t year = 0;
int16_t month = 0;
int16_t day = 0;
const char mos[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

namespace {

// Display names already formed, by individual record number, with the name
// numbers each was formed from: a person's name is formed once while the
// files stay open. A name is kept only when all its name records read in
// full, and none is used or kept while showinp traces every read.
struct prnm {
  int16_t nn[4];
  uint32_t off = 0;   // in prnmtx
  uint16_t len = 0;
  bool set = false;
};
std::vector<prnm> prnms;
std::string prnmtx;
uint32_t prnmop = 0;   // dfopns when they were formed

// The entry of individual rin, or of the record in inrc (read last) when
// rin <= 0.
prnm* prnmof(int32_t rin) {
  if (diag.showinp || !inrdf || !nmrdf) return nullptr;
  if (rin <= 0) rin = inrdf->crrc;
  if (prnmop != dfopns) {
    prnmop = dfopns;
    const int64_t n = dfsize(inrdf) / indvlg;
    prnms.assign(static_cast<size_t>(std::clamp<int64_t>(n, 0, 32768)), prnm{});
    prnmtx.clear();
  }
  return rin > 0 && rin < static_cast<int32_t>(prnms.size()) ? &prnms[static_cast<size_t>(rin)]
                                                              : nullptr;
}

}  // namespace

void rdccnm(std::string& txt, const char* sep, int nn) {
  txt += sep;
  if (nn == 0) return;
  char wk[120];
  read_name(std::abs(nn), wk);
  std::string nm(wk);
  if (nn < 0) text_upper(nm);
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

const char* getprnm(int16_t rin) {
  static std::string nm;  // up to 79 characters, held whole
  if (rin > 0) read_indv(rin);
  const int16_t nn[4] = {inrc.sname, inrc.gname1, inrc.gname2, inrc.gname3};
  prnm* c = prnmof(rin);
  if (c && c->set && std::equal(nn, nn + 4, c->nn)) {
    nm.assign(prnmtx, c->off, c->len);
    for (int i = 3; i >= 0; --i) {   // the name record read last, as the reads would leave it
      if (nn[i] != 0) {
        nmrdf->crrc = std::abs(int{nn[i]});
        break;
      }
    }
    return nm.c_str();
  }
  nm.clear();
  rdccnm(nm, "", -inrc.sname);
  rdccnm(nm, ",", inrc.gname1);
  rdccnm(nm, " ", inrc.gname2);
  rdccnm(nm, " ", inrc.gname3);
  if (c && !c->set && std::all_of(nn, nn + 4, [](int16_t n) { return n == 0 || rcmem(nmrdf, std::abs(int{n})); })) {
    std::copy(nn, nn + 4, c->nn);
    c->off = static_cast<uint32_t>(prnmtx.size());
    c->len = static_cast<uint16_t>(nm.size());
    c->set = true;
    prnmtx += nm;
  }
  return nm.c_str();
}

// Every part in capitals whatever the sign stored: the word find tells name
// letters from filler letters by case alone.
const char* getflnm(int16_t rin) {
  static std::string nm;
  if (rin > 0) read_indv(rin);
  nm.clear();
  rdccnm(nm, "", -std::abs(inrc.gname1));
  rdccintl(nm, "", -std::abs(inrc.gname2));
  rdccnm(nm, "", -std::abs(inrc.sname));
  return nm.c_str();
}

const char* convdate(const date4& d) {
  static char dt[24];  // at most 12 characters; room for what the compiler cannot rule out
  year = static_cast<int16_t>(static_cast<int8_t>(d.byte1date) * 16 + (d.byte2date >> 4));
  month = static_cast<int16_t>((d.byte2date & 0x0f) * 2 + (d.byte3date >> 7));
  day = static_cast<int16_t>((d.byte3date >> 2) & 0x1f);
  if (year == 0) {
    dt[0] = '\0';
    return dt;
  }
  const char* mo = month >= 1 && month <= 12 ? mos[month - 1] : day != 0 ? "?" : " ";
  // "%d %s %d" with the day, else "%s %d"
  char* p = dt;
  if (day != 0) {
    p = putint(p, day);
    *p++ = ' ';
  }
  while (*mo) *p++ = *mo++;
  *p++ = ' ';
  *putint(p, year) = '\0';
  // A qualifier stands before the date without its leading blanks: as a
  // word when the whole fits 12 characters, else as a one-character mark.
  const date_qualifier q = date_qualifier_of(d.byte4date);
  if (q == dq_none) return dt;
  static const char* const words[] = {"abt ", "bef ", "aft ", "bet ", "cal ", "est "};
  static const char marks[] = {'~', '<', '>', '~', '~', '~'};
  const char* b = dt;
  while (*b == ' ') ++b;
  const size_t n = std::strlen(b);
  const size_t k = size_t(q - dq_about);
  char qd[sizeof dt];
  if (4 + n <= 12)
    std::strcat(std::strcpy(qd, words[k]), b);
  else if (1 + n <= 12)
    std::strcpy(qd + 1, b), qd[0] = marks[k];
  else
    return dt;
  std::strcpy(dt, qd);
  return dt;
}

}  // namespace kinkit

#include "database/names_dates.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace kinkit {

int16_t year = 0;
int16_t month = 0;
int16_t day = 0;
const char mos[12][4] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

namespace {

void upcase(char* s) { text_upper(s); }

}  // namespace

void rdccnm(std::string& txt, const char* sep, int nn) {
  txt += sep;
  if (nn == 0) return;
  char wk[120];
  read_name(std::abs(nn), wk);
  if (nn < 0) upcase(wk);
  txt += wk;
}

void rdccintl(std::string& txt, const char* sep, int nn) {
  txt += sep;
  if (nn == 0) return;
  char wk[30];
  read_name(std::abs(nn), wk);
  wk[text_bytes(wk, 1)] = '\0';  // the first character, a whole UTF-8 sequence
  if (nn < 0) upcase(wk);
  txt += wk;
}

const char* getprnm(int16_t rin) {
  static std::string nm;  // up to 79 characters, held whole
  if (rin > 0) read_indv(rin);
  nm.clear();
  rdccnm(nm, "", -inrc.sname);
  rdccnm(nm, ",", inrc.gname1);
  rdccnm(nm, " ", inrc.gname2);
  rdccnm(nm, " ", inrc.gname3);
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
  if (day != 0) {
    std::snprintf(dt, sizeof dt, "%d %s %d", day, mo, year);
  } else {
    std::snprintf(dt, sizeof dt, "%s %d", mo, year);
  }
  return dt;
}

}  // namespace kinkit

// Arbitrary bytes as the four database files, read through the record reader
// and turned into names, places, dates and notes.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/names_dates.h"
#include "database/database.h"
#include "database/records.h"
#include "database/events.h"
#include "platform/diagnostics.h"

using namespace kinkit;

namespace {

const char* const files[4] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
char dir[] = "/tmp/kinkit_fuzzXXXXXX";
int wfd[4];

void cleanup() {
  for (const char* f : files) unlink((std::string(dir) + "/" + f).c_str());
  rmdir(dir);
}

void events(const eventstr& e) {
  const evtyp ev = getev(&e);
  if (std::strlen(ev.dt.tx) > 12) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!mkdtemp(dir)) abort();
  std::atexit(cleanup);
  for (int i = 0; i < 4; ++i) {
    wfd[i] = open((std::string(dir) + "/" + files[i]).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (wfd[i] < 0) abort();
  }
  paf.pth = std::string(dir) + "/";
  opnfls();
  if (!std::freopen("/dev/null", "w", stdout)) abort();  // the read messages
  return 0;
}

// Input: one control byte, then four lengths of two bytes, then the files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  diag.showinp = data[0] & 1;
  size_t at = 9;
  for (int i = 0; i < 4; ++i) {
    size_t n = static_cast<size_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    if (i == 3 || n > size - at) n = size - at;
    if (ftruncate(wfd[i], 0) != 0 || (n && pwrite(wfd[i], data + at, n, 0) != static_cast<ssize_t>(n))) abort();
    at += n;
  }
  for (rcdftyp* df : {paf.inrdf, paf.fmrdf, paf.nmrdf, paf.ntrdf}) rdimg(df);   // the files as they now stand

  const int nindv = static_cast<int>(lseek(wfd[0], 0, SEEK_END) / indvlg);
  for (int rin = 1; rin <= nindv + 1 && rin <= 200; ++rin) {
    getprnm(static_cast<int16_t>(rin));
    getflnm(0);
    const indvstr p = paf.inrc;
    events(p.birth);
    events(p.death);
    // Links are followed when positive: a negative one stops the program on
    // purpose (a failed positioning), which a fuzz run cannot go through.
    for (int16_t m = p.ownmarr, k = 0; m > 0 && k < 8; ++k) {
      read_marr(m);
      const famstr f = paf.fmrc;
      events(f.mrg);
      for (int16_t r : {f.hu, f.wif, f.ch}) {
        if (r > 0) getprnm(r);
      }
      if (paf.inrc.oldsib > 0) getflnm(paf.inrc.oldsib);
      m = p.sex == 'M' ? f.huom : f.wifom;
    }
    if (p.parmarr > 0) read_marr(p.parmarr);
    uint16_t nt = p.notes;
    for (int k = 0; nt != 0 && k < 16; ++k) {
      read_note(paf.ntrdf, nt);
      if (paf.nterl < 0 || paf.nterl > notelg) abort();
      nt = static_cast<uint16_t>(paf.nterc[0] | paf.nterc[1] << 8);
    }
  }
  // Every name number and every date, straight from the input bytes.
  std::string t;
  for (size_t i = 9; i + 3 <= size && i < 9 + 300; i += 3) {
    t.clear();
    rdccnm(t, " ", static_cast<int16_t>(data[i] | data[i + 1] << 8));
    rdccintl(t, ",", static_cast<int16_t>(data[i + 1] | data[i + 2] << 8));
    // " " name "," initial: a name record holds 19 bytes; a capital may take
    // one byte more than its small letter of two (U+0282 to U+A7C5), and the
    // initial is one whole character, combining marks and all.
    if (t.size() > 1 + 19 * 3 / 2 + 1 + 19) abort();
    date4 d{data[i], data[i + 1], data[i + 2], 0};
    const dttyp dd = convdate(d);
    if (std::strlen(dd.tx) > 12) abort();
  }
  return 0;
}

#include "reports/notes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "database/records.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/zero_table.h"
#include "reports/paging.h"

namespace kinkit {

std::string ntln;
int ntrbc = 2;
int ntecn = 3;
int ntlmx = 80;
int pgsp = 0;

namespace {

// Past this depth of prefix the room would shrink to nothing; lines then
// run past column 80 as their prefixes do.
constexpr int ntlmn = 20;

bool isbrk(char c) { return c == ' ' || c == '.' || c == ',' || c == ';' || c == ':'; }

// Note records met by the current dspnts, so that a chain that loops ends:
// a record is met when its mark is the call's number.
zero_table<uint32_t> ntmk(65536);
uint32_t ntid = 0;

void ntnew() {
  if (++ntid == 0) {
    ntmk.clear();
    ntid = 1;
  }
}

bool ntmet(uint16_t rn) {
  if (ntmk[rn] != ntid) {
    ntmk[rn] = ntid;
    return false;
  }
  std::printf("Chain of notes loops back to record %d of file %s; not followed further\n", rn,
              ntrdf ? ntrdf->name.c_str() : "notes2.dat");
  return true;
}

}  // namespace

int gtntln() {
  if (!pgsp) ntecn = 3;
  pgsp = 0;
  while (ntrbc < nterl && nterc[ntrbc] <= 1) {
    if (nterc[ntrbc] == 1) {
      if (!ntln.empty()) return ntrbc;
      ntecn = 0;
    }
    ++ntrbc;
  }
  const int bg = ntrbc;
  if (ntrbc < nterl) {   // to the NUL that ends the piece, or the record's end
    const void* z = std::memchr(nterc + ntrbc, 0, static_cast<std::size_t>(nterl - ntrbc));
    ntrbc = z ? static_cast<int>(static_cast<const uint8_t*>(z) - nterc) : nterl;
  }
  ntln.append(reinterpret_cast<const char*>(nterc) + bg, static_cast<std::size_t>(ntrbc - bg));
  return ntrbc;
}

// Widths count display columns and a cut never falls inside a grapheme
// cluster. A break character is an ASCII byte, which no UTF-8 sequence
// holds, so the search for it goes back byte by byte from the cluster at the
// room.
int dlmpln() {
  const int bd = ntlmx - ntecn;
  const std::size_t n = ntln.size();
  const std::size_t o = text_bytes(ntln, static_cast<std::size_t>(std::max(bd, 0)));
  if (o >= n) return static_cast<int>(n);   // not longer than the room
  for (std::size_t k = o; k >= 1; --k)
    if (isbrk(ntln[k]) && text_cluster(ntln, k) == 1) return static_cast<int>(k + 1);
  return static_cast<int>(text_bytes(ntln, static_cast<std::size_t>(ntlmx)));
}

int ptntln(const char* pfx, const char* tl) {
  const int prl = dlmpln();
  const char* ind = ntecn ? "   " : "";
  if (!countdl(1)) return -1;
  fmtcat(otfp, pfx, tl, ind, std::string_view(ntln).substr(0, static_cast<std::size_t>(prl)), '\n');
  ntln.erase(0, static_cast<std::size_t>(prl));
  return static_cast<int>(ntln.size());
}

int dspnts(const char* pfx, const char* tl, uint16_t fs) {
  ntlmx = 80 - static_cast<int>(text_cols(pfx)) - static_cast<int>(text_cols(tl));
  if (ntlmx < ntlmn) ntlmx = ntlmn;
  ntln.clear();
  pgsp = 0;
  ntecn = 3;
  ntnew();
  uint16_t rn = fs;
  if (rn != 0) ntmet(rn);
  while (rn != 0) {
    if (showinp) {
      std::printf(" note %d,\n", rn);
      pause_seconds(2);
    }
    // A record that cannot be read (past the end of the file) is reported by
    // the reader and then reads as empty, the last of its chain.
    std::memset(nterc, 0, sizeof nterc);
    read_note(ntrdf, rn);
    uint16_t nx = static_cast<uint16_t>(nterc[0] | nterc[1] << 8);
    if (nx != 0 && ntmet(nx)) nx = 0;   // a loop: this record is the last
    ntrbc = 2;
    while (ntrbc < nterl) {
      ntrbc = gtntln();
      if (ntrbc < nterl || nx == 0) {
        if (ptntln(pfx, tl) < 0) return 0;
      } else {
        pgsp = 1;   // runs on into the next record
      }
    }
    rn = nx;
  }
  // What is left: continuation lines, or the text of a last record that came
  // out empty, which begins at its own indent.
  if (!pgsp) ntecn = 3;
  while (!ntln.empty()) {
    if (ptntln(pfx, tl) < 0) return 0;
    ntecn = 3;
  }
  return 1;
}

}  // namespace kinkit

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
#include "reports/paging.h"

namespace kinkit {

namespace {

// Past this depth of prefix the room would shrink to nothing; lines then
// run past column 80 as their prefixes do.
constexpr int ntlmn = 20;

bool isbrk(char c) { return c == ' ' || c == '.' || c == ',' || c == ';' || c == ':'; }

// Marks rn met by this dspnts; true when it was met before (the chain loops),
// which is said on standard output.
bool ntmet(notes_state& nt, uint16_t rn) {
  bool met;
  if (!nt.many.empty()) {
    met = nt.many[rn];
    nt.many[rn] = true;
  } else {
    met = std::find(nt.few, nt.few + nt.nfew, rn) != nt.few + nt.nfew;
    if (!met && nt.nfew < static_cast<int>(std::size(nt.few))) {
      nt.few[nt.nfew++] = rn;
    } else if (!met) {
      nt.many.assign(65536, false);
      for (uint16_t f : nt.few) nt.many[f] = true;
      nt.many[rn] = true;
    }
  }
  if (!met) return false;
  std::printf("Chain of notes loops back to record %d of file %s; not followed further\n", rn,
              paf.ntrdf ? paf.ntrdf->name.c_str() : "notes2.dat");
  return true;
}

}  // namespace

int gtntln(notes_state& nt) {
  if (!nt.pgsp) nt.ntecn = 3;
  nt.pgsp = 0;
  while (nt.ntrbc < paf.nterl && paf.nterc[nt.ntrbc] <= 1) {
    if (paf.nterc[nt.ntrbc] == 1) {
      if (!nt.ntln.empty()) return nt.ntrbc;
      nt.ntecn = 0;
    }
    ++nt.ntrbc;
  }
  const int bg = nt.ntrbc;
  if (nt.ntrbc < paf.nterl) {   // to the NUL that ends the piece, or the record's end
    const void* z = std::memchr(paf.nterc + nt.ntrbc, 0, static_cast<std::size_t>(paf.nterl - nt.ntrbc));
    nt.ntrbc = z ? static_cast<int>(static_cast<const uint8_t*>(z) - paf.nterc) : paf.nterl;
  }
  nt.ntln.append(reinterpret_cast<const char*>(paf.nterc) + bg,
                 static_cast<std::size_t>(nt.ntrbc - bg));
  return nt.ntrbc;
}

// Widths count display columns and a cut never falls inside a grapheme
// cluster. A break character is an ASCII byte, which no UTF-8 sequence
// holds, so the search for it goes back byte by byte from the cluster at the
// room.
int dlmpln(const notes_state& nt) {
  const int bd = nt.ntlmx - nt.ntecn;
  const std::size_t n = nt.ntln.size();
  const std::size_t o = text_bytes(nt.ntln, static_cast<std::size_t>(std::max(bd, 0)));
  if (o >= n) return static_cast<int>(n);   // not longer than the room
  for (std::size_t k = o; k >= 1; --k)
    if (isbrk(nt.ntln[k]) && text_cluster(nt.ntln, k) == 1) return static_cast<int>(k + 1);
  return static_cast<int>(text_bytes(nt.ntln, static_cast<std::size_t>(nt.ntlmx)));
}

int ptntln(notes_state& nt, const char* pfx, const char* tl) {
  const int prl = dlmpln(nt);
  const char* ind = nt.ntecn ? "   " : "";
  if (!countdl(1)) return -1;
  fmtcat(output.otfp, pfx, tl, ind,
         std::string_view(nt.ntln).substr(0, static_cast<std::size_t>(prl)), '\n');
  nt.ntln.erase(0, static_cast<std::size_t>(prl));
  return static_cast<int>(nt.ntln.size());
}

int dspnts(const char* pfx, const char* tl, uint16_t fs) {
  notes_state nt;
  nt.ntlmx = 80 - static_cast<int>(text_cols(pfx)) - static_cast<int>(text_cols(tl));
  if (nt.ntlmx < ntlmn) nt.ntlmx = ntlmn;
  uint16_t rn = fs;
  if (rn != 0) ntmet(nt, rn);
  while (rn != 0) {
    if (diag.showinp) {
      std::printf(" note %d,\n", rn);
      pause_seconds(2);
    }
    // A record that cannot be read (past the end of the file) is reported by
    // the reader and then reads as empty, the last of its chain.
    std::memset(paf.nterc, 0, sizeof paf.nterc);
    read_note(paf.ntrdf, rn);
    uint16_t nx = static_cast<uint16_t>(paf.nterc[0] | paf.nterc[1] << 8);
    if (nx != 0 && ntmet(nt, nx)) nx = 0;   // a loop: this record is the last
    nt.ntrbc = 2;
    while (nt.ntrbc < paf.nterl) {
      nt.ntrbc = gtntln(nt);
      if (nt.ntrbc < paf.nterl || nx == 0) {
        if (ptntln(nt, pfx, tl) < 0) return 0;
      } else {
        nt.pgsp = 1;   // runs on into the next record
      }
    }
    rn = nx;
  }
  // What is left: continuation lines, or the text of a last record that came
  // out empty, which begins at its own indent.
  if (!nt.pgsp) nt.ntecn = 3;
  while (!nt.ntln.empty()) {
    if (ptntln(nt, pfx, tl) < 0) return 0;
    nt.ntecn = 3;
  }
  return 1;
}

}  // namespace kinkit

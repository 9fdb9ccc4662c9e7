/*
 * Turns fixed-length database records into structs and back, and serves record reads from an
 * in-memory copy of the file. rdimg and setimg settle where a file's bytes come from, fill loads
 * them at the first request, and rcmem, dfsize and rdgnrc then work from that image. The read_
 * functions go through rdgnrc and leave the record in the shared buffers of paf, so the next read
 * of the same kind overwrites it.
 */
#include "database/records.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/diagnostics.h"

namespace kinkit {

// Starts with null file pointers: a database has to be opened before read_indv and its siblings
// are called.
paf_state paf;

namespace {

// The cast restores the sign: bytes fe ff make 0xfffe, which is returned as -2.
int16_t get16(const uint8_t* b) { return static_cast<int16_t>(b[0] | (b[1] << 8)); }
uint16_t getu16(const uint8_t* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
// Takes an int so that signed and unsigned fields share it; the low 16 bits are kept, so -300
// (0xfed4) is stored as d4 fe.
void put16(uint8_t* b, int v) {
  b[0] = static_cast<uint8_t>(v & 0xff);
  b[1] = static_cast<uint8_t>((v >> 8) & 0xff);
}

void decode_seal(const uint8_t* b, sealstr& s) {
  s.sldate.byt1date = b[0];
  s.sldate.byt2date = b[1];
  s.sldate.byt3date = b[2];
  s.temple = get16(b + 3);
}
void encode_seal(const sealstr& s, uint8_t* b) {
  b[0] = s.sldate.byt1date;
  b[1] = s.sldate.byt2date;
  b[2] = s.sldate.byt3date;
  put16(b + 3, s.temple);
}

}  // namespace

void decode_event(const uint8_t* b, eventstr& e) {
  e.evdate.byte1date = b[0];
  e.evdate.byte2date = b[1];
  e.evdate.byte3date = b[2];
  e.evdate.byte4date = b[3];
  e.plx1 = get16(b + 4);
  e.plx2 = get16(b + 6);
  e.plx3 = get16(b + 8);
  e.plx4 = get16(b + 10);
}

void encode_event(const eventstr& e, uint8_t* b) {
  b[0] = e.evdate.byte1date;
  b[1] = e.evdate.byte2date;
  b[2] = e.evdate.byte3date;
  b[3] = e.evdate.byte4date;
  put16(b + 4, e.plx1);
  put16(b + 6, e.plx2);
  put16(b + 8, e.plx3);
  put16(b + 10, e.plx4);
}

// The parts adjoin without padding: four events of 12 bytes run from 11 to 58, three ordinances of
// 5 from 59 to 73, and notes ends at byte 91. The offsets have to stay in step with encode_indv.
void decode_indv(const uint8_t* b, indvstr& r) {
  r.sname = get16(b + 0);
  r.gname1 = get16(b + 2);
  r.gname2 = get16(b + 4);
  r.gname3 = get16(b + 6);
  r.title = get16(b + 8);
  r.sex = static_cast<char>(b[10]);
  decode_event(b + 11, r.birth);
  decode_event(b + 23, r.chrstn);
  decode_event(b + 35, r.death);
  decode_event(b + 47, r.burial);
  decode_seal(b + 59, r.baptism);
  decode_seal(b + 64, r.endow);
  decode_seal(b + 69, r.ch2pd);
  r.oldsib = get16(b + 74);
  r.ownmarr = get16(b + 76);
  r.parmarr = get16(b + 78);
  // Ten raw bytes with no terminator added, so id is not to be used as a C string.
  std::memcpy(r.id, b + 80, sizeof r.id);
  // Read unsigned, unlike the other numbers: 0xfedc is note 65244, not -292.
  r.notes = getu16(b + 90);
}

// Writes each of the 92 bytes, so b need not be cleared first.
void encode_indv(const indvstr& r, uint8_t* b) {
  put16(b + 0, r.sname);
  put16(b + 2, r.gname1);
  put16(b + 4, r.gname2);
  put16(b + 6, r.gname3);
  put16(b + 8, r.title);
  b[10] = static_cast<uint8_t>(r.sex);
  encode_event(r.birth, b + 11);
  encode_event(r.chrstn, b + 23);
  encode_event(r.death, b + 35);
  encode_event(r.burial, b + 47);
  encode_seal(r.baptism, b + 59);
  encode_seal(r.endow, b + 64);
  encode_seal(r.ch2pd, b + 69);
  put16(b + 74, r.oldsib);
  put16(b + 76, r.ownmarr);
  put16(b + 78, r.parmarr);
  std::memcpy(b + 80, r.id, sizeof r.id);
  put16(b + 90, r.notes);
}

void decode_fam(const uint8_t* b, famstr& r) {
  r.hu = get16(b + 0);
  r.wif = get16(b + 2);
  r.ch = get16(b + 4);
  decode_event(b + 6, r.mrg);
  decode_seal(b + 18, r.mrgsl);
  r.huom = get16(b + 23);
  r.wifom = get16(b + 25);
  r.divflg = static_cast<char>(b[27]);
}

void encode_fam(const famstr& r, uint8_t* b) {
  put16(b + 0, r.hu);
  put16(b + 2, r.wif);
  put16(b + 4, r.ch);
  encode_event(r.mrg, b + 6);
  encode_seal(r.mrgsl, b + 18);
  put16(b + 23, r.huom);
  put16(b + 25, r.wifom);
  b[27] = static_cast<uint8_t>(r.divflg);
}

void rdimg(rcdftyp* df) {
  // Tells holders of data formed from earlier records, such as the display names, that it is out
  // of date.
  ++paf.dfopns;
  df->img.clear();
  // clear alone would keep the old image's memory allocated.
  df->img.shrink_to_fit();
  df->whole = false;
  df->unread = true;
}

namespace {

// Reads df->img when rdimg left it to be read.
void fill(const rcdftyp* df) {
  if (!df->unread) return;
  // Cleared before the checks below, so a file that fails them is not tried again; img stays
  // empty, whole stays false, and rdgnrc reads from fd instead.
  df->unread = false;
  struct stat st;
  if (fstat(df->fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  // Every record number a caller can name (notes numbers are unsigned 16-bit).
  const size_t cap = size_t{65536} * static_cast<size_t>(df->rclg);
  const size_t fsz = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  // With 184 bytes in the file, 185 are asked for; the 184 that arrive are a short read, which
  // proves the end without a second call.
  df->img.resize(std::min(fsz + 1, cap));   // one byte more: the end is seen at once
  size_t n = 0;
  for (;;) {
    if (n == df->img.size()) {
      // whole stays false here, so the size still comes from fstat.
      if (n >= cap) break;                  // more than any record number reaches
      // Reached when the file grew after fstat; doubling keeps the number of further reads small.
      df->img.resize(std::min(2 * n, cap));
    }
    const size_t ask = df->img.size() - n;
    const ssize_t r = pread(df->fd, df->img.data() + n, ask, static_cast<off_t>(n));
    if (r > 0) {
      n += static_cast<size_t>(r);
      // A plain file reads short only at its end: no further read to see it.
      if (static_cast<size_t>(r) < ask) {
        df->whole = true;
        break;
      }
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      df->whole = true;   // the end, or a read error: records from here on are short
      break;
    }
  }
  // The range checks take img.size() as the count of bytes really read, so the spare room has to
  // go.
  df->img.resize(n);
}

}  // namespace

// df->rclg must be set beforehand, since it determines the cap; the bytes are copied, so b may be
// freed afterwards.
void setimg(rcdftyp* df, const uint8_t* b, size_t n) {
  ++paf.dfopns;
  const size_t cap = size_t{65536} * static_cast<size_t>(df->rclg);
  df->img.assign(b, b + std::min(n, cap));
  // Keeps rdgnrc and dfsize away from fd, which may be -1.
  df->whole = true;
  df->unread = false;
}

// Prefers the image, so the size agrees with the records served even if the file has changed
// since; -1 when the size cannot be found out.
int64_t dfsize(const rcdftyp* df) {
  fill(df);
  if (df->whole) return static_cast<int64_t>(df->img.size());
  struct stat st;
  return fstat(df->fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// With 92-byte records, an image of 188 bytes holds records 0 and 1; record 2 would need bytes 184
// to 275 and gives null. The pointer is good until img is loaded or replaced again.
const uint8_t* rcmem(const rcdftyp* df, int32_t rn) {
  fill(df);
  const int64_t pos = int64_t{rn} * df->rclg;
  if (pos < 0 || pos + df->rclg > static_cast<int64_t>(df->img.size())) return nullptr;
  return df->img.data() + pos;
}

void rdgnrc(rcdftyp* df, int32_t rn, uint8_t* buf) {
  // The common case: a whole record in memory, with no trace to write.
  if (!diag.showinp) {
    if (const uint8_t* b = rcmem(df, rn)) {
      std::memcpy(buf, b, static_cast<size_t>(df->rclg));
      df->crrc = rn;
      return;
    }
  }
  const int64_t pos = int64_t{rn} * df->rclg;
  if (diag.showinp && paf.msg) {
    paf.msg("reading record " + std::to_string(rn) + " at byte " + std::to_string(pos) + " of " + df->name + " \n");
  }
  fill(df);
  ssize_t got = 0;
  // A negative record number, or a position beyond 2147483647, counts as unreachable and ends in
  // the throw below.
  bool moved = pos >= 0 && pos <= INT32_MAX;
  const int64_t isz = static_cast<int64_t>(df->img.size());
  if (moved && (pos + df->rclg <= isz || df->whole)) {
    // For record 2 of a 188-byte image this gives 188 - 184 = 4 bytes, a short record; past the
    // end the difference is negative and becomes 0.
    got = static_cast<ssize_t>(std::clamp<int64_t>(isz - pos, 0, df->rclg));
    if (got > 0) std::memcpy(buf, df->img.data() + pos, static_cast<size_t>(got));
  } else {
    // pread may deliver less than was asked, so the parts are collected until the record is full.
    // An interrupted call (EINTR) matches no branch and is simply repeated.
    while (moved && got < df->rclg) {
      const ssize_t n = pread(df->fd, buf + got, static_cast<size_t>(df->rclg - got),
                              static_cast<off_t>(pos + got));
      if (n > 0) {
        got += n;
      } else if (n == 0) {
        break;
      } else if (errno == ESPIPE || errno == EINVAL) {
        // The descriptor cannot be positioned, as with a pipe: this is fatal, while other read
        // errors only leave the record short.
        moved = false;
      } else if (errno != EINTR) {
        break;
      }
    }
  }
  // crrc still holds the last record read, which the message names as the starting point.
  if (!moved) {
    throw paf_error("Can not move from record " + std::to_string(df->crrc) + " to record " +
                        std::to_string(rn) + " of file " + df->name + "\n",
                    255);
  }
  if (got < df->rclg) {
    // A record that cannot be read whole is read as zero bytes: it has no
    // links, so nothing of another record is taken for it.
    if (paf.msg) paf.msg("Can not read record " + std::to_string(rn) + " of file " + df->name + "\n");
    std::memset(buf, 0, static_cast<size_t>(df->rclg));
  }
  // Set for a record read as zeros too, so a later error message starts from it.
  df->crrc = rn;
}

// The reference is to the shared paf.inrc: a caller that needs two individuals at once has to copy
// the first.
const indvstr& read_indv(int16_t rin) {
  rdgnrc(paf.inrdf, rin, paf.inbt);
  decode_indv(paf.inbt, paf.inrc);
  return paf.inrc;
}

const famstr& read_marr(int16_t mrin) {
  rdgnrc(paf.fmrdf, mrin, paf.fmbt);
  decode_fam(paf.fmbt, paf.fmrc);
  return paf.fmrc;
}

// A name record that cannot be read yields an empty text.
void read_name(int32_t nn, char* txt) {
  rdgnrc(paf.nmrdf, nn, paf.nmbt);
  int n = 0;
  // The text starts at byte 2 and may fill all 19 remaining bytes without a terminator; the bound
  // then ends the loop, and txt needs its 20th byte for the NUL.
  while (n < namelg - 2 && paf.nmbt[2 + n] != 0) {
    txt[n] = static_cast<char>(paf.nmbt[2 + n]);
    ++n;
  }
  txt[n] = '\0';
}

const uint8_t* read_note(rcdftyp* df, uint16_t rn) {
  rdgnrc(df, rn, paf.nterc);
  // Scans back from byte 255, so zeros between other bytes count towards the length; an all-zero
  // record takes l to -1 and gives length 0.
  int16_t l = notelg - 1;
  while (l >= 0 && paf.nterc[l] == 0) --l;
  paf.nterl = static_cast<int16_t>(l + 1);
  return paf.nterc;
}

}  // namespace kinkit

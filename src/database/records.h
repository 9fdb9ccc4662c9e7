// The database files, their record layouts and the record reader.
// Records are decoded field by field from their bytes (little-endian,
// packed); nothing is read by casting a buffer to a struct.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinkit {

constexpr int16_t indvlg = 92;   // indiv2.dat
constexpr int16_t famlg = 28;    // marr2.dat
constexpr int16_t namelg = 21;   // name2.dat
constexpr int16_t notelg = 256;  // notes2.dat

struct date4 {
  uint8_t byte1date = 0, byte2date = 0, byte3date = 0, byte4date = 0;
};
struct date3 {
  uint8_t byt1date = 0, byt2date = 0, byt3date = 0;
};
struct eventstr {          // 12 bytes
  date4 evdate;
  int16_t plx1 = 0, plx2 = 0, plx3 = 0, plx4 = 0;
};
struct sealstr {           // 5 bytes
  date3 sldate;
  int16_t temple = 0;
};
struct indvstr {           // 92 bytes
  int16_t sname = 0, gname1 = 0, gname2 = 0, gname3 = 0, title = 0;
  char sex = 0;
  eventstr birth, chrstn, death, burial;
  sealstr baptism, endow, ch2pd;
  int16_t oldsib = 0, ownmarr = 0, parmarr = 0;
  char id[10] = {};
  uint16_t notes = 0;
};
struct famstr {            // 28 bytes
  int16_t hu = 0, wif = 0, ch = 0;
  eventstr mrg;
  sealstr mrgsl;
  int16_t huom = 0, wifom = 0;
  char divflg = 0;
};

// Byte codecs of the layouts (the fixture builder and the importer encode).
void decode_indv(const uint8_t* b, indvstr& r);
void encode_indv(const indvstr& r, uint8_t* b);
void decode_fam(const uint8_t* b, famstr& r);
void encode_fam(const famstr& r, uint8_t* b);
void decode_event(const uint8_t* b, eventstr& e);
void encode_event(const eventstr& e, uint8_t* b);

// An open database file. Its bytes are read into img once when it is opened,
// so a record read is a copy; what changes in the file later is not seen.
struct rcdftyp {
  std::string name;   // prefix and file name as shown in messages; backslashes
                      // in it are opened as directory separators
  int fd = -1;
  std::vector<uint8_t> img;   // the file from byte 0, as read when opened
  bool whole = false;         // img ends where the file ended; otherwise (not a
                              // plain file, or past 65536 records) the rest is
                              // read from fd
  int16_t rclg = 0;
  int32_t crrc = 0;   // wide like the name and notes record numbers
  int16_t mxrc = 0;
};
using rcdfstr = rcdftyp;

extern rcdftyp* inrdf;
extern rcdftyp* fmrdf;
extern rcdftyp* nmrdf;
extern rcdftyp* ntrdf;

// Record buffers, one per kind; every read replaces them.
extern indvstr inrc;
extern famstr fmrc;
extern uint8_t nterc[notelg];
extern int16_t nterl;

// Reads the open file df->fd into df->img from its first byte (opdffl; again
// whenever the file is to be taken as it now stands).
void rdimg(rcdftyp* df);
/// Serves df from the bytes b[0..n) instead of its file: a database held in
/// memory (tests, fuzzing). Read as a whole file; df->fd is not used.
void setimg(rcdftyp* df, const uint8_t* b, size_t n);
// Files opened so far: what is kept from records stays valid while it stands.
extern uint32_t dfopns;
// The bytes of record rn when all of them are in memory, else null.
const uint8_t* rcmem(const rcdftyp* df, int32_t rn);
// The size in bytes of the file as it is served.
int64_t dfsize(const rcdftyp* df);

// Record numbers are taken wide: a name number's magnitude reaches 32768 and
// notes numbers are unsigned; individual and marriage numbers are 16-bit.
int rdgnrc(rcdftyp* df, int32_t rn, uint8_t* buf);
int read_indv(int16_t rin);
int read_marr(int16_t mrin);
void read_name(int32_t nn, char* txt);   // txt holds at least 20 bytes
int read_note(rcdftyp* df, uint16_t rn);

}  // namespace kinkit

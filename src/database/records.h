// The database files, their record layouts and the record reader.
// Records are decoded field by field from their bytes (little-endian,
// packed); nothing is read by casting a buffer to a struct.
#pragma once

#include <cstdint>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/text_blocks.h"

namespace kinkit {

/// Record length of indiv2.dat.
constexpr int16_t indvlg = 92;
/// Record length of marr2.dat.
constexpr int16_t famlg = 28;
/// Record length of name2.dat.
constexpr int16_t namelg = 21;
/// Record length of notes2.dat.
constexpr int16_t notelg = 256;

/// A packed date: year, month, day; the fourth byte a qualifier.
struct date4 {
  uint8_t byte1date = 0, byte2date = 0, byte3date = 0, byte4date = 0;  ///< bytes 1..4 as stored
};
/// A packed ordinance date.
struct date3 {
  uint8_t byt1date = 0, byt2date = 0, byt3date = 0;  ///< bytes 1..3 as stored
};
/// An event: date and four place parts (name numbers).
struct eventstr {          // 12 bytes
  date4 evdate;                                     ///< the date
  int16_t plx1 = 0, plx2 = 0, plx3 = 0, plx4 = 0;   ///< place parts 1..4 (name numbers; 0 none)
};
/// An ordinance: date and temple.
struct sealstr {           // 5 bytes
  date3 sldate;        ///< the date
  int16_t temple = 0;  ///< the temple code
};
/// A record of indiv2.dat.
struct indvstr {           // 92 bytes
  /// Name numbers: surname, given names 1..3, title.
  int16_t sname = 0, gname1 = 0, gname2 = 0, gname3 = 0, title = 0;
  char sex = 0;                                  ///< 'M', 'F' or other
  eventstr birth, chrstn, death, burial;         ///< the four events
  sealstr baptism, endow, ch2pd;                 ///< the ordinances (not read)
  /// Next older sibling, first own marriage, parents' marriage.
  int16_t oldsib = 0, ownmarr = 0, parmarr = 0;
  char id[10] = {};                              ///< identifier, as stored
  uint16_t notes = 0;                            ///< first notes record (0: none)
};
/// A record of marr2.dat.
struct famstr {            // 28 bytes
  int16_t hu = 0, wif = 0, ch = 0;  ///< husband, wife, youngest child (individual numbers; 0 none)
  eventstr mrg;                     ///< the marriage event
  sealstr mrgsl;                    ///< the sealing (not read)
  int16_t huom = 0, wifom = 0;      ///< next marriage of the husband, of the wife
  char divflg = 0;                  ///< divorce flag, as stored
};

// Byte codecs of the layouts (the fixture builder and the importer encode).
/// The individual record in the 92 bytes at b.
void decode_indv(const uint8_t* b, indvstr& r);
/// r as its 92 bytes at b.
void encode_indv(const indvstr& r, uint8_t* b);
/// The marriage record in the 28 bytes at b.
void decode_fam(const uint8_t* b, famstr& r);
/// r as its 28 bytes at b.
void encode_fam(const famstr& r, uint8_t* b);
/// The event in the 12 bytes at b.
void decode_event(const uint8_t* b, eventstr& e);
/// e as its 12 bytes at b.
void encode_event(const eventstr& e, uint8_t* b);

/// An open database file. Its bytes are read into img once, at the first
/// record asked of it after it is opened, so a record read is a copy; what
/// changes in the file later is not seen. A file no run reads is never held.
struct rcdftyp {
  std::string name;   ///< prefix and file name as shown in messages; backslashes
                      ///< in it are opened as directory separators
  int fd = -1;        ///< the open file; -1 when served from memory only
  mutable std::vector<uint8_t> img;   ///< the file from byte 0, as read at its first record
  mutable bool whole = false;         ///< img ends where the file ended; otherwise (not a
                                      ///< plain file, or past 65536 records) the rest is
                                      ///< read from fd
  mutable bool unread = false;        ///< img is still to be read from fd (rdimg)
  int16_t rclg = 0;   ///< record length in bytes
  int32_t crrc = 0;   ///< record read last; wide like the name and notes record numbers
  int16_t mxrc = 0;   ///< highest record number; nothing fills or reads it
};

/// A fatal error of the database: a file that cannot be opened, a record
/// position that cannot be reached. what() is the text for standard output;
/// err, when not empty, the reason for standard error after "kinkit: ".
struct paf_error : std::runtime_error {
  int status;        ///< the exit status the program ends with
  std::string err;   ///< the reason for standard error ("" for none)
  /// The error with its standard output text, exit status and reason.
  paf_error(const std::string& out, int st, std::string why = {})
      : std::runtime_error(out), status(st), err(std::move(why)) {}
};

/// A display name formed before, by individual record number, from the name
/// numbers of the record as the file's image holds it.
struct prnmtyp {
  uint32_t off = 0;    ///< where it starts in names_state::prnmbk
  uint16_t len = 0;    ///< its length in bytes
  bool set = false;    ///< the entry holds a name
};

/// The display names already formed, and the texts the name routines
/// (names_dates.h) return. A person's name is formed once while the files
/// stay open; a name is kept only when all its name records read in full,
/// and none is used or kept while showinp traces every read.
struct names_state {
  std::vector<prnmtyp> prnms;  ///< the names formed, by individual record number
  text_blocks prnmbk;          ///< their texts, one after another
  uint32_t prnmop = 0;         ///< paf.dfopns when they were formed
  std::string prnm;            ///< what getprnm returned last
  std::string flnm;            ///< what getflnm returned last
};

/// The database's state: where it is, its four open files, the record
/// buffers every read replaces, where the reader's lines go, and the names
/// formed from its records.
struct paf_state {
  /// Directory prefix of the database files, "paf\" until kinkit.cfg names
  /// one. A backslash in it is a directory separator.
  std::string pth = "paf\\";
  /// Folder of kinkit.cfg; empty for the current directory. A relative prefix
  /// is taken from this folder too; files the program writes are not.
  std::string dbdir;
  /// The database offered when there is no kinkit.cfg (the installed sample),
  /// or empty.
  std::string smpdir;

  rcdftyp* inrdf = nullptr;   ///< indiv2.dat (null: not open)
  rcdftyp* fmrdf = nullptr;   ///< marr2.dat
  rcdftyp* nmrdf = nullptr;   ///< name2.dat
  rcdftyp* ntrdf = nullptr;   ///< notes2.dat

  // Record buffers, one per kind; every read replaces them.
  indvstr inrc;               ///< the individual read last: getprnm(0) names it
  famstr fmrc;                ///< the marriage read last
  uint8_t nterc[notelg] = {}; ///< the notes record read last
  int16_t nterl = 0;          ///< its length without the zeros that end it
  // Byte areas of the reads.
  uint8_t inbt[indvlg] = {};  ///< the bytes of the individual read last
  uint8_t fmbt[famlg] = {};   ///< the bytes of the marriage read last
  uint8_t nmbt[namelg] = {};  ///< the bytes of the name record read last

  /// Files opened so far: what is kept from records stays valid while it stands.
  uint32_t dfopns = 0;
  /// Takes the reader's lines ("Can not read record ...", the showinp trace);
  /// they are dropped while it is null. The program writes them to standard output.
  void (*msg)(const std::string& line) = nullptr;
  names_state names;   ///< the display names formed, the name routines' texts
};
/// The one database state.
extern paf_state paf;

/// Takes the open file df->fd as it now stands (opdffl; again whenever the
/// file is to be taken afresh): df->img is read from its first byte when the
/// first record, size or byte of it is asked for.
void rdimg(rcdftyp* df);
/// Serves df from the bytes b[0..n) instead of its file: a database held in
/// memory (tests, fuzzing). Read as a whole file; df->fd is not used.
void setimg(rcdftyp* df, const uint8_t* b, size_t n);
/// The bytes of record rn when all of them are in memory, else null.
const uint8_t* rcmem(const rcdftyp* df, int32_t rn);
/// The size in bytes of the file as it is served.
int64_t dfsize(const rcdftyp* df);

// Record numbers are taken wide: a name number's magnitude reaches 32768 and
// notes numbers are unsigned; individual and marriage numbers are 16-bit.
/// Reads record rn of df into buf (df->rclg bytes); zero bytes when it cannot
/// be read whole. Throws paf_error when its position cannot be reached.
void rdgnrc(rcdftyp* df, int32_t rn, uint8_t* buf);
/// Reads individual rin into paf.inrc; returns it.
const indvstr& read_indv(int16_t rin);
/// Reads marriage mrin into paf.fmrc; returns it.
const famstr& read_marr(int16_t mrin);
/// The text of name record nn into txt (20 bytes or more); empty when it cannot be read.
void read_name(int32_t nn, char* txt);
/// Reads notes record rn of df into paf.nterc, its length without the zeros
/// that end it into paf.nterl; returns paf.nterc.
const uint8_t* read_note(rcdftyp* df, uint16_t rn);

}  // namespace kinkit

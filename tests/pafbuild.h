// Builds PAF database fixtures: the four files written record by record, with
// full control of record numbers, signs, bytes and links.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/records.h"

namespace pafbuild {

// Element n of each vector is record n of its file; element 0 is written but
// never read as data. Fields are written as they stand, links included.
struct pafdb {
  std::vector<kinkit::indvstr> indv{1};
  std::vector<kinkit::famstr> fam{1};
  std::vector<std::string> names{1};                // texts; 19 bytes at most are written
  std::vector<std::array<uint8_t, 256>> notes{1};   // whole records, link included

  kinkit::indvstr& person(int rin);    // record rin, made empty when new
  kinkit::famstr& family(int mrin);
  int16_t name(const std::string& text);            // the record holding text, added if new
  void setname(int nn, const std::string& text);    // text at a chosen record number
  // A chain of notes records, one per text (bytes 2 to 255, any bytes, so the
  // 0 and 1 markers too), each linked to the next; returns the first number.
  uint16_t note(const std::vector<std::string>& texts);

  // Linked building: a new person (name texts interned, empty ones 0), a new
  // marriage appended to each spouse's chain (huom for the husband, wifom for
  // the wife), a child added as the youngest of a marriage.
  int16_t addindv(const std::string& surname, const std::string& given, char sex,
                  const std::string& given2 = "", const std::string& given3 = "");
  int16_t addfam(int16_t hu, int16_t wif);
  void addchild(int16_t mrin, int16_t rin);

  // Writes the four files into dir + prefix (backslashes as separators) and a
  // kinkit.cfg in dir whose word is prefix (an empty prefix: an empty file).
  void write(const std::string& dir, const std::string& prefix = "paf\\") const;

 private:
  std::unordered_map<std::string, int16_t> nmix;
};

// "\1" text "\0": a note piece that starts a new line.
std::string ntpiece(const std::string& text);
// Packed event date: year (12 bits, signed), month and day (5 bits each).
kinkit::date4 mkdate(int year, int month, int day);
// Opens the four files of a written fixture in this process (as opnpaf does
// after reading kinkit.cfg); files opened before are closed first.
void openpaf(const std::string& dir, const std::string& prefix = "paf\\");
// Writes bytes to a file (for files no record layout can express).
void writefile(const std::string& path, const std::string& bytes);
// The bytes of a file (empty when it cannot be read).
std::string readfile(const std::string& path);

// A fresh empty folder, removed with everything in it at scope end.
struct tmpdir {
  std::string path;
  tmpdir();
  ~tmpdir();
  tmpdir(const tmpdir&) = delete;
  tmpdir& operator=(const tmpdir&) = delete;
};

}  // namespace pafbuild

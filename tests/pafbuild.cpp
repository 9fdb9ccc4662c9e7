/*
 * Builds small genealogy databases in memory and writes them out as the data files and kinkit.cfg
 * that the program opens. Persons, families, names and notes sit in vectors whose index is the
 * record number, and records point to each other by these numbers, with 0 for none. Add persons
 * before the families that join them, then children, and write last, since write only copies what
 * the vectors hold by then.
 */
#include "pafbuild.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "database/database.h"
#include "shell/kinkit.h"

namespace pafbuild {

namespace fs = std::filesystem;

// Grows the table to reach rin, leaving default records in any gap. The reference holds only until
// the table grows again.
kinkit::indvstr& pafdb::person(int rin) {
  if (static_cast<size_t>(rin) >= indv.size()) indv.resize(rin + 1);
  return indv[rin];
}

kinkit::famstr& pafdb::family(int mrin) {
  if (static_cast<size_t>(mrin) >= fam.size()) fam.resize(mrin + 1);
  return fam[mrin];
}

namespace {
// Record numbers are 16-bit: a fixture cannot hold more than 32767 records.
int16_t next(size_t n) {
  if (n > 32767) throw std::length_error("more than 32767 records");
  return static_cast<int16_t>(n);
}
}  // namespace

int16_t pafdb::name(const std::string& text) {
  auto it = nmix.find(text);
  if (it != nmix.end()) return it->second;
  const int16_t nn = next(names.size());
  setname(nn, text);
  return nn;
}

// Since emplace keeps an existing entry, a text stored under two numbers is still found by name()
// under the first.
void pafdb::setname(int nn, const std::string& text) {
  if (static_cast<size_t>(nn) >= names.size()) names.resize(nn + 1);
  names[nn] = text;
  nmix.emplace(text, static_cast<int16_t>(nn));
}

uint16_t pafdb::note(const std::vector<std::string>& texts) {
  if (texts.empty()) return 0;
  // The highest record number is then 65535, the most that the two link bytes can hold.
  if (notes.size() + texts.size() > 65536) throw std::length_error("more than 65535 notes records");
  const auto first = static_cast<uint16_t>(notes.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    std::array<uint8_t, 256> rc{};
    // Link to the next record, low byte first, 0 in the last. With one record present, three texts
    // become records 1, 2 and 3 with links 2, 3 and 0.
    const size_t nx = i + 1 < texts.size() ? notes.size() + 1 : 0;
    rc[0] = static_cast<uint8_t>(nx & 0xff);
    rc[1] = static_cast<uint8_t>(nx >> 8);
    std::memcpy(rc.data() + 2, texts[i].data(), std::min<size_t>(texts[i].size(), 254));
    notes.push_back(rc);
  }
  return first;
}

int16_t pafdb::addindv(const std::string& surname, const std::string& given, char sex,
                       const std::string& given2, const std::string& given3) {
  auto nm = [this](const std::string& t) -> int16_t { return t.empty() ? 0 : name(t); };
  const int16_t rin = next(indv.size());
  kinkit::indvstr& r = person(rin);
  r.sname = nm(surname);
  r.gname1 = nm(given);
  r.gname2 = nm(given2);
  r.gname3 = nm(given3);
  r.sex = sex;
  return rin;
}

int16_t pafdb::addfam(int16_t hu, int16_t wif) {
  const int16_t mrin = next(fam.size());
  kinkit::famstr& f = family(mrin);
  f.hu = hu;
  f.wif = wif;
  for (int16_t p : {hu, wif}) {
    if (p == 0) continue;
    kinkit::indvstr& r = person(p);
    if (r.ownmarr == 0) {
      r.ownmarr = mrin;
      continue;
    }
    // Walks to the end of this person's marriages and hangs the new one there. The person's sex
    // picks the link, so it must be set beforehand: a man in families 1 and 2 who gets 3 has
    // ownmarr 1, huom 2 in family 1 and now huom 3 in family 2.
    for (int16_t m = r.ownmarr;;) {
      int16_t& nx = r.sex == 'M' ? fam[m].huom : fam[m].wifom;
      if (nx == 0) {
        nx = mrin;
        break;
      }
      m = nx;
    }
  }
  return mrin;
}

// Puts the child at the head of the family's list, so children go in from oldest to youngest:
// adding 2 and then 3 leaves ch at 3, whose oldsib is 2.
void pafdb::addchild(int16_t mrin, int16_t rin) {
  kinkit::famstr& f = family(mrin);
  kinkit::indvstr& c = person(rin);
  c.parmarr = mrin;
  c.oldsib = f.ch;
  f.ch = rin;
}

namespace {

void putfile(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + p.string());
  const size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes buffered bytes, so a full disk may show only here; it is tested first so that
  // a short write closes the file too.
  if (std::fclose(f) != 0 || n != bytes.size()) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace

void pafdb::write(const std::string& dir, const std::string& prefix) const {
  const fs::path folder = fs::path(dir) / kinkit::hostpath(prefix);
  const fs::path base = folder.parent_path();
  fs::create_directories(base);
  const std::string stem = folder.filename().string();  // a prefix not ending in a separator
  auto target = [&](const char* fn) { return base / (stem + fn); };

  std::vector<uint8_t> b(indv.size() * kinkit::indvlg);
  for (size_t i = 0; i < indv.size(); ++i) kinkit::encode_indv(indv[i], &b[i * kinkit::indvlg]);
  putfile(target("indiv2.dat"), b);

  b.assign(fam.size() * kinkit::famlg, 0);
  for (size_t i = 0; i < fam.size(); ++i) kinkit::encode_fam(fam[i], &b[i * kinkit::famlg]);
  putfile(target("marr2.dat"), b);

  b.assign(names.size() * kinkit::namelg, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    // Bytes 0 and 1 stay zero, and a name is cut at 19 bytes.
    std::memcpy(&b[i * kinkit::namelg + 2], names[i].data(), std::min<size_t>(names[i].size(), 19));
  }
  putfile(target("name2.dat"), b);

  b.assign(notes.size() * kinkit::notelg, 0);
  for (size_t i = 0; i < notes.size(); ++i) std::memcpy(&b[i * kinkit::notelg], notes[i].data(), 256);
  putfile(target("notes2.dat"), b);

  writefile((fs::path(dir) / "kinkit.cfg").string(), prefix.empty() ? "" : prefix + "\n");
}

std::string ntpiece(const std::string& text) {
  std::string s = "\1" + text;
  // Appended as a character, because a "\0" literal would add nothing.
  s += '\0';
  return s;
}

kinkit::date4 mkdate(int year, int month, int day) {
  // Year, month and day take 12, 5 and 5 bits above two zero bits, stored high byte first: 15
  // March 1900 gives 0x76C1BC, so 0x76, 0xC1, 0xBC.
  const uint32_t v = (static_cast<uint32_t>(year) & 0xfff) << 12 | (static_cast<uint32_t>(month) & 0x1f) << 7 |
                     (static_cast<uint32_t>(day) & 0x1f) << 2;
  kinkit::date4 d;
  d.byte1date = static_cast<uint8_t>(v >> 16);
  d.byte2date = static_cast<uint8_t>(v >> 8);
  d.byte3date = static_cast<uint8_t>(v);
  return d;
}

void openpaf(const std::string& dir, const std::string& prefix) {
  kinkit::clspaf();
  kinkit::paf.pth = dir + "/" + prefix;
  kinkit::paf.msg = kinkit::rdmsg;   // the reader's lines where the program writes them
  kinkit::opnfls();
}

void writefile(const std::string& path, const std::string& bytes) {
  putfile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as an empty string.
std::string readfile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

tmpdir::tmpdir() {
  std::string tmpl = (fs::temp_directory_path() / "kinkitXXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
  path = tmpl;
}

tmpdir::~tmpdir() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing out of the destructor.
  fs::remove_all(path, ec);
}

}  // namespace pafbuild

/*
 * Checks the byte layouts of individual and marriage records, then the reader on files written to
 * a temporary directory. A Reader test fills db, calls open to write and open it, and reads
 * through the global paf, whose buffers and crrc show the result. The reader's messages are
 * compared by capturing standard output.
 */
#include "database/records.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "database/database.h"
#include "pafbuild.h"
#include "platform/diagnostics.h"

namespace kinkit {
namespace {

using pafbuild::pafdb;
using pafbuild::tmpdir;

// Multi-byte values mostly have two different bytes, so a swapped byte order shows as well as a
// wrong offset.
TEST(Codec, IndividualFieldsAtTheirOffsetsLittleEndian) {
  indvstr r;
  r.sname = -2;
  r.gname1 = 0x0102;
  r.gname3 = 7;
  r.title = 9;
  r.sex = 'M';
  r.birth.evdate = {0x76, 0xC0, 0x94, 0xEE};
  r.birth.plx1 = 0x1234;
  r.birth.plx4 = -300;
  r.chrstn.plx2 = 11;
  r.death.evdate.byte1date = 0x73;
  r.death.plx3 = 0x5566;
  r.burial.plx4 = 13;
  r.baptism = {{1, 2, 3}, 0x0405};
  r.endow.temple = 6;
  r.ch2pd.sldate.byt3date = 8;
  r.oldsib = 0x0a0b;
  r.ownmarr = -1;
  r.parmarr = 0x7fff;
  std::memcpy(r.id, "ABCDEFGHIJ", 10);
  r.notes = 0xfedc;

  uint8_t b[indvlg];
  // Non-zero filler: an expected zero, such as byte 68, has to be written by encode_indv and
  // cannot be left over.
  std::memset(b, 0xAA, sizeof b);
  encode_indv(r, b);
  // Offsets are the start of the part plus the place inside it: birth.plx4 is at 11 + 10 = 21, and
  // its -300 is 0xfed4, stored as d4 fe.
  const struct { int off; std::initializer_list<int> bytes; } at[] = {
      {0, {0xfe, 0xff}}, {2, {0x02, 0x01}}, {10, {'M'}}, {11, {0x76, 0xC0, 0x94, 0xEE}},
      {15, {0x34, 0x12}}, {21, {0xd4, 0xfe}}, {29, {11, 0}}, {35, {0x73}},
      {43, {0x66, 0x55}}, {57, {13, 0}}, {59, {1, 2, 3, 5, 4}}, {67, {6, 0}},
      {71, {8}}, {74, {0x0b, 0x0a}}, {76, {0xff, 0xff}}, {78, {0xff, 0x7f}},
      {80, {'A'}}, {89, {'J'}}, {90, {0xdc, 0xfe}}};
  for (const auto& a : at) {
    int i = a.off;
    // The index moves on inside the check, so the message subtracts 1 to name the byte compared.
    for (int v : a.bytes) EXPECT_EQ(b[i++], v) << "offset " << i - 1;
  }

  // The round trip also covers fields set above but absent from the offset table, such as gname3
  // and title.
  indvstr d;
  decode_indv(b, d);
  uint8_t b2[indvlg];
  encode_indv(d, b2);
  EXPECT_EQ(0, std::memcmp(b, b2, indvlg));
  EXPECT_EQ(d.sname, -2);
  EXPECT_EQ(d.death.plx3, 0x5566);
  EXPECT_EQ(d.ownmarr, -1);
  EXPECT_EQ(d.notes, 0xfedc);
}

// The 12-byte event at 6 and the 5-byte sealing at 18 push huom to 23 and wifom to 25; -32768 is
// 0x8000, hence 00 80 at bytes 25 and 26.
TEST(Codec, MarriageFieldsAtOddOffsets) {
  famstr f;
  f.hu = 1;
  f.wif = -2;
  f.ch = 0x0304;
  f.mrg.evdate = {0x76, 0xC5, 0x7C, 0};
  f.mrg.plx3 = 0x0102;
  f.mrgsl.temple = 0x0a0b;
  f.huom = 0x1122;
  f.wifom = -32768;
  f.divflg = 'Y';
  uint8_t b[famlg];
  encode_fam(f, b);
  EXPECT_EQ(b[2], 0xfe);
  EXPECT_EQ(b[4], 0x04);
  EXPECT_EQ(b[6], 0x76);
  EXPECT_EQ(b[14], 0x02);
  EXPECT_EQ(b[21], 0x0b);
  EXPECT_EQ(b[23], 0x22);
  EXPECT_EQ(b[24], 0x11);
  EXPECT_EQ(b[25], 0x00);
  EXPECT_EQ(b[26], 0x80);
  EXPECT_EQ(b[27], 'Y');
  famstr d;
  decode_fam(b, d);
  EXPECT_EQ(d.hu, 1);
  EXPECT_EQ(d.wif, -2);
  EXPECT_EQ(d.ch, 0x0304);
  EXPECT_EQ(d.mrg.plx3, 0x0102);
  EXPECT_EQ(d.huom, 0x1122);
  EXPECT_EQ(d.wifom, -32768);
  EXPECT_EQ(d.divflg, 'Y');
}

class Reader : public ::testing::Test {
 protected:
  // Call it after filling db: records set later are not in the files.
  void open() {
    db.write(dir.path);
    pafbuild::openpaf(dir.path);
  }
  // showinp is global and some tests leave it on; without the reset the next test's captured
  // output would contain trace lines.
  void TearDown() override {
    diag.showinp = 0;
    clspaf();
  }
  // The name as messages show it, backslash included; calls on the real file pass it through
  // hostpath first.
  std::string path(const char* fn) { return dir.path + "/paf\\" + fn; }
  tmpdir dir;
  pafdb db;
};

// Record 0 takes up the first 92 bytes, so record 3 starts at 3 * 92 = 276 and its notes field at
// 276 + 90 = 366.
TEST_F(Reader, RecordThreeIsReadFromByte276) {
  for (int rin = 1; rin <= 4; ++rin) db.person(rin).sname = static_cast<int16_t>(100 + rin);
  db.person(3).oldsib = 77;
  db.person(3).notes = 0xbeef;  // bytes 366 and 367
  open();
  // Tracing also turns off the short way through rdgnrc, so this read takes the longer one.
  diag.showinp = 1;
  testing::internal::CaptureStdout();
  read_indv(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "reading record 3 at byte 276 of " + path("indiv2.dat") + " \n");
  EXPECT_EQ(paf.inrc.sname, 103);
  EXPECT_EQ(paf.inrc.oldsib, 77);
  EXPECT_EQ(paf.inrc.notes, 0xbeef);
  EXPECT_EQ(paf.inrdf->crrc, 3);
}

TEST_F(Reader, PastTheEndIsReportedEveryTimeAndReadsAsZero) {
  db.person(1).sname = 5;
  db.person(1).ownmarr = 1;
  db.family(1).hu = 1;
  db.family(1).ch = 1;
  open();
  // The second pass shows that a failed read is reported again, not remembered. Reading record 1
  // first puts non-zero values in paf.inrc that record 9 must replace.
  for (int i = 0; i < 2; ++i) {
    read_indv(1);
    testing::internal::CaptureStdout();
    read_indv(9);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Can not read record 9 of file " + path("indiv2.dat") + "\n");
    EXPECT_EQ(paf.inrc.sname, 0);
    EXPECT_EQ(paf.inrc.ownmarr, 0);
    EXPECT_EQ(paf.inrdf->crrc, 9);
  }
  // Leaves hu and ch at 1, without which the zeros expected after record 2 would prove nothing.
  read_marr(1);
  testing::internal::CaptureStdout();
  read_marr(2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Can not read record 2 of file " + path("marr2.dat") + "\n");
  EXPECT_EQ(paf.fmrc.hu, 0);
  EXPECT_EQ(paf.fmrc.ch, 0);
}

TEST_F(Reader, ShortAndEmptyFilesReadAsZero) {
  open();
  // indiv2.dat ends 4 bytes into record 1: what arrived is not taken either.
  indvstr one;
  one.sname = 8;
  one.gname1 = 9;
  one.sex = 'F';
  uint8_t b[indvlg];
  encode_indv(one, b);
  // A zero record 0 and then sname and gname1 of record 1: 96 bytes, so both fields are in the
  // file and must still read as 0.
  std::string bytes(indvlg, '\0');
  bytes += std::string(reinterpret_cast<char*>(b), 4);
  pafbuild::writefile(hostpath(path("indiv2.dat")), bytes);
  pafbuild::writefile(hostpath(path("notes2.dat")), "");
  // Opens the database anew, now that two of its files have been rewritten.
  pafbuild::openpaf(dir.path);
  // Leftovers in the buffers: they have to be gone after the short reads.
  paf.inrc.sex = 'M';
  paf.nterc[5] = 'x';
  testing::internal::CaptureStdout();
  read_indv(1);
  read_note(paf.ntrdf, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Can not read record 1 of file " + path("indiv2.dat") + "\nCan not read record 1 of file " +
                path("notes2.dat") + "\n");
  EXPECT_EQ(paf.inrc.sname, 0);
  EXPECT_EQ(paf.inrc.gname1, 0);
  EXPECT_EQ(paf.inrc.sex, '\0');
  EXPECT_EQ(paf.nterl, 0);
}

TEST_F(Reader, RecordsAreServedAsTheFileStoodAtItsFirstRead) {
  db.person(1).sname = 5;
  db.person(2).sname = 6;
  open();
  // The capture spans all the reads below, so a message from the cut or replaced file would show
  // up next to the one for record 3.
  testing::internal::CaptureStdout();
  // This first read loads the image; the changes to the file come after it.
  read_indv(2);
  EXPECT_EQ(paf.inrc.sname, 6);
  // Cut short and then replaced by another program: neither is seen.
  ASSERT_EQ(truncate(hostpath(path("indiv2.dat")).c_str(), indvlg + 4), 0);
  pafdb other;
  other.person(1).sname = 40;
  other.write(dir.path);
  read_indv(2);
  EXPECT_EQ(paf.inrc.sname, 6);
  read_indv(1);
  // The file on disk now has 40 here; 5 comes from the image.
  EXPECT_EQ(paf.inrc.sname, 5);
  // The image holds records 0 to 2, so 3 lies past its end.
  read_indv(3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Can not read record 3 of file " + path("indiv2.dat") + "\n");
  EXPECT_EQ(paf.inrc.sname, 0);
}

TEST_F(Reader, AFileIsHeldOnlyOnceARecordOfItIsAsked) {
  db.person(1).sname = 5;
  open();
  // Capacity, not size: no memory may be set aside for a file before it is asked for.
  for (rcdftyp* df : {paf.inrdf, paf.fmrdf, paf.nmrdf, paf.ntrdf}) EXPECT_EQ(df->img.capacity(), 0u);
  read_indv(1);
  // Records 0 and 1; the extra byte that fill asks for to see the end must have been trimmed.
  EXPECT_EQ(paf.inrdf->img.size(), 2u * indvlg);
  EXPECT_EQ(paf.ntrdf->img.capacity(), 0u);
}

TEST_F(Reader, NoteLengthCountsUpToTheLastNonNulByte) {
  std::array<uint8_t, 256> full;
  full.fill('x');
  // The first two bytes count as well: link 0 with eight letters gives 10, 256 is stored as 00 01
  // and gives 2, while 1 is stored as 01 00 and gives 1. The last case keeps its inner zeros: 2 +
  // 4 = 6.
  const struct { int link; std::string text; int nterl; } cases[] = {
      {0, "abcdefgh", 10}, {256, "", 2}, {300, "", 2}, {1, "", 1}, {255, "", 1}, {0, "", 0},
      {0, std::string("a\0\0b", 4), 6}};
  for (const auto& c : cases) {
    std::array<uint8_t, 256> rc{};
    rc[0] = static_cast<uint8_t>(c.link & 0xff);
    rc[1] = static_cast<uint8_t>(c.link >> 8);
    std::memcpy(rc.data() + 2, c.text.data(), c.text.size());
    db.notes.push_back(rc);
  }
  db.notes.push_back(full);
  open();
  for (size_t i = 0; i < std::size(cases); ++i) {
    read_note(paf.ntrdf, static_cast<uint16_t>(i + 1));
    EXPECT_EQ(paf.nterl, cases[i].nterl) << "case " << i;
  }
  // No zero at the end: the backward scan stops at byte 255 at once.
  read_note(paf.ntrdf, static_cast<uint16_t>(std::size(cases) + 1));
  EXPECT_EQ(paf.nterl, 256);
}

TEST_F(Reader, NotesNumbersAreUnsignedAndPositionsWide) {
  open();
  diag.showinp = 1;
  testing::internal::CaptureStdout();
  // 40000 * 256 = 10240000. Held in a signed 16-bit number, 40000 would become -25536 and the read
  // would throw instead of reporting a missing record.
  read_note(paf.ntrdf, 40000);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "reading record 40000 at byte 10240000 of " + path("notes2.dat") +
                " \nCan not read record 40000 of file " + path("notes2.dat") + "\n");
  EXPECT_EQ(paf.ntrdf->crrc, 40000);
}

TEST_F(Reader, NameTextUpToNulOrAllNineteen) {
  db.setname(1, "Smith");
  db.setname(2, "Abcdefghijklmnopqrs");  // 19: no terminator in the record
  db.setname(3, "Tuvwxyz");
  open();
  // Nineteen characters and the terminator, the least read_name may be given.
  char t[20];
  read_name(1, t);
  EXPECT_STREQ(t, "Smith");
  read_name(2, t);
  EXPECT_STREQ(t, "Abcdefghijklmnopqrs");
  // A record past the end gives an empty text, not the name read before.
  testing::internal::CaptureStdout();
  // The magnitude of the name number -32768, one more than int16_t can hold.
  read_name(32768, t);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Can not read record 32768 of file " + path("name2.dat") + "\n");
  EXPECT_STREQ(t, "");
}

TEST_F(Reader, FailedSeekThrowsStatus255) {
  open();
  // Static because paf.msg is a plain function pointer, so the lambda cannot capture a local;
  // cleared in case the test runs more than once in a process.
  static std::string got;
  got.clear();
  auto* const sink = paf.msg;
  paf.msg = [](const std::string& l) { got += l; };
  // Past the end, but it still sets crrc to 2, the starting point named in the error below.
  read_indv(2);
  try {
    // The position would be -92, which is refused before anything is read.
    read_indv(-1);
    ADD_FAILURE() << "read";
  } catch (const paf_error& e) {
    EXPECT_EQ(e.what(), "Can not move from record 2 to record -1 of file " + path("indiv2.dat") + "\n");
    EXPECT_EQ(e.status, 255);
  }
  // paf outlives the test, so the sink that was set before has to be put back.
  paf.msg = sink;
  // Only the line for record 2: the failed move is told by the exception alone and sends nothing
  // to paf.msg.
  EXPECT_EQ(got, "Can not read record 2 of file " + path("indiv2.dat") + "\n");
}

}  // namespace
}  // namespace kinkit

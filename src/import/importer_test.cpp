/*
 * Runs the built kinkit-import program as a child process and checks what a user would see: exit
 * status, both output streams and the files left on disk. Each test makes its own scratch folder,
 * writes small GEDCOM texts there or names the sample family, and calls import(), which runs the
 * program inside that folder and hands back a ran. The results are then checked byte by byte, or
 * read back through the database layer or through kinkit itself with run_kinkit. Within a test the
 * order of runs matters, since later runs meet the folders that earlier ones left.
 */
#include "import/importer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "database/names_dates.h"
#include "database/database.h"
#include "pafbuild.h"
#include "session.h"

namespace kinkit {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" and zero bytes as they are on disk, which the record and list checks
// rely on. A file that cannot be opened gives "", the same as an empty one.
std::string slurp(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// status stays -1 unless the command ended by an exit of its own, so a run killed by a signal
// matches neither 0 nor 1.
struct ran {
  int status = -1;
  std::string out, err;
};

// Runs kinkit-import with args (shell words) inside folder `in`.
ran import(const std::string& in, const std::string& args) {
  // args goes to the shell unquoted so that it splits into words; a path that may hold blanks
  // needs its own single quotes from the caller. The redirections are relative to the folder just
  // entered, so the two capture files land in it.
  std::string cmd = "cd '" + in + "' && '" KINKIT_IMPORT_BIN "' " + args + " >.out 2>.err";
  int st = std::system(cmd.c_str());
  ran r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(in + "/.out");
  r.err = slurp(in + "/.err");
  // The capture files go before the tests look at the folder: one test counts its entries and
  // would find two too many.
  fs::remove(in + "/.out");
  fs::remove(in + "/.err");
  return r;
}

// Counts newlines, so a last line without one is not counted; a result of 1 for an error message
// also means that the message is ended properly.
size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

const char* const small =
    "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Bell/\n1 SEX F\n1 BIRT\n2 DATE someday\n"
    "0 @I2@ INDI\n1 NAME Tom /Bell/\n0 TRLR\n";

TEST(Importer, HelpVersionAndUsageErrors) {
  pafbuild::tmpdir t;
  ran h = import(t.path, "--help");
  EXPECT_EQ(h.status, 0);
  // rfind with position 0 can match only at the very start, so this tests for a prefix; more help
  // text may follow it.
  EXPECT_EQ(h.out.rfind("Usage: kinkit-import [--force] [--map FILE] [--living=MODE [--born-after "
                        "YEAR]]\n                     FILE.ged DIR\n",
                        0),
            0u);
  ran v = import(t.path, "--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "kinkit-import " KINKIT_VERSION "\n");
  // The empty string runs the program with no arguments at all. The other cases cover a missing
  // DIR, an unknown option, an extra word, options lacking their value, a bad mode or year, and
  // --born-after without --living.
  for (const char* a :
       {"", "one.ged", "--frobnicate a.ged db", "a.ged db extra", "a.ged db --map",
        "--living=all a.ged db", "--living a.ged db", "a.ged db --living=", "--born-after 1950 a.ged db",
        "--living=omit --born-after 19x5 a.ged db", "--living=private a.ged db --born-after"}) {
    ran r = import(t.path, a);
    EXPECT_EQ(r.status, 1) << a;
    EXPECT_EQ(lines(r.err), 1u) << a << ": " << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << a;
  }
}

TEST(Importer, WritesTheDatabaseTheMapAndASummary) {
  pafbuild::tmpdir t;
  pafbuild::writefile(t.path + "/tree.ged", small);
  // The map may go into the folder the import makes.
  ran r = import(t.path, "tree.ged mytree --map mytree/ids.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  // Bell is stored once for both persons, which makes 3 name records and not 4. The one date is
  // the unreadable one, so it counts both as a warning and as left out.
  EXPECT_EQ(r.out,
            "mytree: 2 persons, 0 families, 3 name records, 0 notes records, 1 warning\n"
            "1 date: 0 GEDCOM, 0 free-form, 0 converted calendars, 1 left out\n");
  EXPECT_EQ(r.err, "tree.ged:7: warning: unreadable date left out: someday\n");
  EXPECT_EQ(slurp(t.path + "/mytree/kinkit.cfg"), "paf\\\n");
  // Fields are separated by tabs, and the surname is in capitals although the file writes it as
  // Bell.
  EXPECT_EQ(slurp(t.path + "/mytree/ids.txt"),
            "# GEDCOM id\trecord\tname\n@I1@\trin 1\tBELL,Ann\n@I2@\trin 2\tBELL,Tom\n");
  // Each data file begins with a record 0 that holds no data, so two persons take 3 records of 92
  // bytes. By the same rule three names take 4 records, while families and notes, of which there
  // are none, still take one each.
  EXPECT_EQ(fs::file_size(t.path + "/mytree/paf/indiv2.dat"), 3u * 92);
  EXPECT_EQ(fs::file_size(t.path + "/mytree/paf/marr2.dat"), 28u);
  EXPECT_EQ(fs::file_size(t.path + "/mytree/paf/name2.dat"), 4u * 21);
  EXPECT_EQ(fs::file_size(t.path + "/mytree/paf/notes2.dat"), 256u);
  // A DIR whose folders do not exist yet: they are made, as mkdir -p does.
  ASSERT_EQ(import(t.path, "tree.ged new/deeper/dir/").status, 0);
  EXPECT_EQ(slurp(t.path + "/new/deeper/dir/kinkit.cfg"), "paf\\\n");
  EXPECT_EQ(import(t.path, "tree.ged new/deeper/dir").status, 1);  // and never replaced
  for (const auto& e : fs::directory_iterator(t.path))
    EXPECT_EQ(e.path().filename().string().find(".kinkit-import"), std::string::npos);
  // Opened as kinkit opens it, through kinkit.cfg's word.
  fs::path cwd = fs::current_path();
  // The current folder belongs to the whole process, so it is put back below; otherwise relative
  // paths in later tests would start from this scratch folder.
  fs::current_path(t.path + "/mytree");
  opnpaf();
  EXPECT_STREQ(getprnm(2), "BELL,Tom  ");
  clspaf();
  fs::current_path(cwd);
  // Record 0 of every file holds zero bytes.
  const std::pair<const char*, size_t> files[] = {
      {"indiv2.dat", 92}, {"marr2.dat", 28}, {"name2.dat", 21}, {"notes2.dat", 256}};
  for (auto [f, lg] : files) {
    std::string b = slurp(t.path + "/mytree/paf/" + f);
    EXPECT_EQ(b.substr(0, lg), std::string(lg, '\0')) << f;
  }
}

// The closing line counts the event dates by how they were read; Julian
// dates are kept as written, with one warning for all of them.
TEST(Importer, CountsTheDatesByHowTheyWereRead) {
  pafbuild::tmpdir t;
  std::string g = "0 HEAD\n1 CHAR UTF-8\n";
  // These persons have no identifier, which a record may lack. Their 999 dates bring the total
  // past a thousand, so the summary also has to show its thousands separator.
  for (int k = 0; k < 999; ++k) g += "0 INDI\n1 BIRT\n2 DATE 5 JAN 1900\n";
  g += "0 INDI\n1 BIRT\n2 DATE @#DJULIAN@ 1 MAR 1700\n1 DEAT\n2 DATE JULIAN 1 MAY 1760\n"
       "0 INDI\n1 BIRT\n2 DATE Tuesday, 9th November 1841\n1 DEAT\n2 DATE circa 1900\n"
       "0 INDI\n1 BIRT\n2 DATE @#DFRENCH R@ 5 VEND 11\n1 DEAT\n2 DATE sometime\n0 TRLR\n";
  pafbuild::writefile(t.path + "/dates.ged", g);
  ran r = import(t.path, "dates.ged db");
  ASSERT_EQ(r.status, 0) << r.err;
  // The 999 plain dates and the 2 Julian ones count as GEDCOM, 1,001 in all. The weekday date and
  // the circa date are free-form, the French one is converted and "sometime" is left out: 1,001 +
  // 2 + 1 + 1 = 1,005.
  EXPECT_NE(r.out.find("\n1,005 dates: 1,001 GEDCOM, 2 free-form, 1 converted calendar, 1 left out\n"),
            std::string::npos)
      << r.out;
  // This warning sums up the whole file, so no line number follows the file name.
  EXPECT_NE(r.err.find("dates.ged: warning: Julian dates kept as written: the records know no "
                       "calendar: 2 dates\n"),
            std::string::npos)
      << r.err;
}

TEST(Importer, AnExistingDatabaseIsReplacedOnlyWithForce) {
  pafbuild::tmpdir t;
  pafbuild::writefile(t.path + "/a.ged", small);
  pafbuild::writefile(t.path + "/b.ged", "0 HEAD\n0 @X@ INDI\n1 NAME Zed /Zorn/\n0 TRLR\n");
  // The folder and its paf already exist with files of other kinds in them, yet hold no database,
  // so the first import must go through without --force.
  fs::create_directories(t.path + "/db/paf");
  pafbuild::writefile(t.path + "/db/notes.txt", "mine");
  pafbuild::writefile(t.path + "/db/paf/other.dat", "mine too");
  ASSERT_EQ(import(t.path, "a.ged db").status, 0);  // a folder without a database
  std::string before = slurp(t.path + "/db/paf/indiv2.dat");

  ran r = import(t.path, "b.ged db");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kinkit-import: db already holds a database; use --force to replace it\n");
  EXPECT_EQ(slurp(t.path + "/db/paf/indiv2.dat"), before);
  // Only kinkit.cfg left of a database counts too.
  fs::remove_all(t.path + "/db/paf");
  EXPECT_EQ(import(t.path, "b.ged db").status, 1);
  // The refused run must not even make the paf folder again.
  EXPECT_FALSE(fs::exists(t.path + "/db/paf"));

  // This puts the two-person database back, so the next run has something to replace. The two runs
  // also show that --force is accepted before and after the other words.
  ASSERT_EQ(import(t.path, "--force a.ged db").status, 0);
  ASSERT_EQ(import(t.path, "b.ged db --force").status, 0);
  EXPECT_NE(slurp(t.path + "/db/paf/indiv2.dat"), before);
  // One person and record 0: the file has shrunk from three records, so nothing of the old
  // database trails behind.
  EXPECT_EQ(fs::file_size(t.path + "/db/paf/indiv2.dat"), 2u * 92);
  EXPECT_EQ(slurp(t.path + "/db/notes.txt"), "mine");
  for (const auto& e : fs::directory_iterator(t.path + "/db"))
    EXPECT_EQ(e.path().filename().string().find(".kinkit-import"), std::string::npos);
}

TEST(Importer, BadInputOrAnUnwritableFolderIsOneLineAndWritesNothing) {
  pafbuild::tmpdir t;
  pafbuild::writefile(t.path + "/a.ged", small);
  pafbuild::writefile(t.path + "/empty.ged", "");
  // The length is given because the text ends in zero bytes, at which a plain C string would stop.
  pafbuild::writefile(t.path + "/junk.ged", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
  std::string many = "0 HEAD\n";
  // Numbers 0 to 32767 make 32768 persons, one more than a 16-bit signed record number can count.
  for (int i = 0; i < 32768; ++i) many += "0 @I" + std::to_string(i) + "@ INDI\n";
  pafbuild::writefile(t.path + "/many.ged", many + "0 TRLR\n");
  fs::create_directories(t.path + "/adir");
  // Opening a pipe for writing waits until someone reads it, so a program that simply opened the
  // map file would hang here.
  ASSERT_EQ(::mkfifo((t.path + "/pipe").c_str(), 0600), 0);
  struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"missing.ged db", "cannot read missing.ged: No such file or directory"},
      {"adir db", "cannot read adir"},
      {"empty.ged db", "not a GEDCOM file"},
      {"junk.ged db", "not a GEDCOM file"},
      {"many.ged db", "too many persons for 16-bit record numbers: 32768 (at most 32767)"},
      {"a.ged a.ged", "cannot write a.ged: not a folder"},
      {"a.ged a.ged/db", "cannot write a.ged"},
      {"--map no/such/ids.txt a.ged db", "cannot write no/such/ids.txt"},
      // The folders made for a new DIR go again.
      {"--map no/such/ids.txt a.ged new/deeper/db", "cannot write no/such/ids.txt"},
      {"a.ged a.ged/x/db", "cannot write a.ged/x: Not a directory"},
      {"--map ./a.ged a.ged db", "cannot write ./a.ged: it is the GEDCOM file"},
      {"--map db/kinkit.cfg a.ged db", "cannot write db/kinkit.cfg: it is a file of the database"},
      {"--map adir a.ged db", "cannot write adir: Is a directory"},
      {"--map pipe a.ged db", "cannot write pipe: not a regular file"},
  };
  // The cases share one folder, so what a failed run leaves behind shows in the entry count,
  // including the "new" folder of the deeper DIR.
  for (const auto& c : cases) {
    ran r = import(t.path, c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_EQ(lines(r.err), 1u) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_FALSE(fs::exists(t.path + "/db")) << c.args;
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(t.path)) (void)e, ++n;
    EXPECT_EQ(n, 6u) << c.args;  // the four inputs, adir and pipe
    // Several cases name a.ged as the DIR, as a parent of it or as the map file, so the input
    // itself could be overwritten.
    EXPECT_EQ(slurp(t.path + "/a.ged"), small) << c.args;
    // The pipe must still be a pipe, not replaced by a regular file of that name.
    EXPECT_TRUE(fs::is_fifo(t.path + "/pipe")) << c.args;
  }
}

TEST(Importer, TheSampleFamilyImportsCleanlyAndKinkitOpensIt) {
  pafbuild::tmpdir t;
  // The source folder's path is quoted for the shell, as it may hold blanks.
  ran r = import(t.path, "--map ids.txt '" KINKIT_SOURCE_DIR "/sample/family.ged' db");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(" 0 warnings\n"), std::string::npos) << r.out;
  EXPECT_NE(slurp(t.path + "/ids.txt").find("@I139@\trin 139\tRUDD,Wesley\n"), std::string::npos);
  // The son of first cousins meets his mother's grandparents along both
  // of his parents' lines.
  session_result k = run_kinkit("11 139 3 1\n0\n", t.path + "/db");
  EXPECT_EQ(k.status, 0);
  EXPECT_NE(k.out.find("Loading relatives of RUDD,Wesley"), std::string::npos) << k.out;
  for (const char* thru : {"OAKHURST,Mildred", "OAKHURST,Leonard James"})
    EXPECT_NE(k.out.find(std::string("great grand father thru ") + thru), std::string::npos)
        << thru << "\n"
        << k.out;
  // Born about 1762, died before 1830: the qualifiers in tasks 1, 2 and 3.
  k = run_kinkit("9 3 t1.lst 1\n1 2 1\n9 3 t2.lst 1\n2 2 1\n9 3 t3.lst 1\n3 2 0 0\n0\n",
                 t.path + "/db");
  // Stops here on failure, since the checks below read the list files this run writes.
  ASSERT_EQ(k.status, 0);
  EXPECT_NE(slurp(t.path + "/db/t1.lst").find("|b: abt 1762pl:              d: bef 1830,"),
            std::string::npos);
  for (const char* f : {"/db/t2.lst", "/db/t3.lst"}) {
    const std::string l = slurp(t.path + f);
    EXPECT_NE(l.find("birth: abt 1762,\r\n"), std::string::npos) << f;
    EXPECT_NE(l.find("death: bef 1830,"), std::string::npos) << f;
  }
}

TEST(Importer, TheLivingOfTheSampleFamilyMadePrivateOrLeftOut) {
  pafbuild::tmpdir t;
  const std::string sample = "'" KINKIT_SOURCE_DIR "/sample/family.ged'";
  // Rins 196 to 222 are born 1968 or later.
  ran p = import(t.path, "--living=private --born-after 1967 --map ids.txt " + sample + " p");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  // Rins 196 to 222 are 27 persons. Made private they stay in the count of 222; left out, as in
  // the second import below, they leave 195. The 70 families stay in both.
  EXPECT_EQ(p.out.rfind("p: 222 persons (27 made private), 70 families, ", 0), 0u) << p.out;
  std::string ids = slurp(t.path + "/ids.txt");
  // With --living the map gains a fourth column. It is empty for a person left as is, so that line
  // ends in a tab.
  EXPECT_EQ(ids.rfind("# GEDCOM id\trecord\tname\tliving\n@I1@\trin 1\tHAWTHORNE,Josiah\t\n", 0), 0u);
  EXPECT_NE(ids.find("\n@I200@\trin 200\tLINDQVIST,Living\tprivate\n"), std::string::npos);
  session_result k = run_kinkit("11 200 1 1\n0\n", t.path + "/p");
  EXPECT_NE(k.out.find("Loading relatives of LINDQVIST,Living"), std::string::npos) << k.out;
  // A private person keeps the surname and the family links, so kinkit still finds her relatives.
  EXPECT_NE(k.out.find("sister thru LINDQVIST,Wesley Paul"), std::string::npos) << k.out;

  ran o = import(t.path, "--living=omit --born-after 1967 " + sample + " o");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out.rfind("o: 195 persons (27 left out), 70 families, ", 0), 0u) << o.out;
  // The founder's descendants load without a broken or looping link.
  session_result d = run_kinkit("11 1 0 9\n0\n", t.path + "/o");
  EXPECT_EQ(d.status, 0);
  EXPECT_NE(d.out.find("Loading relatives of HAWTHORNE,Josiah"), std::string::npos) << d.out;
  for (const char* fault : {"Chain of", "his or her own", "Can not"})
    EXPECT_EQ(d.out.find(fault), std::string::npos) << fault;
}

// A FIFO, a device or a folder as the GEDCOM file: refused at once, never
// waited on or read without end.
TEST(Importer, OnlyARegularFileIsRead) {
  pafbuild::tmpdir t;
  ASSERT_EQ(mkfifo((t.path + "/fifo.ged").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((t.path + "/dir.ged").c_str(), 0700), 0);
  // The whole message is compared here, so the reason must match exactly and not just occur in it.
  const struct { std::string file, why; } cases[] = {
      {"fifo.ged", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {"dir.ged", "a folder, not a regular file"},
  };
  for (const auto& c : cases) {
    ran r = import(t.path, "'" + c.file + "' db");
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, "kinkit-import: cannot read " + c.file + ": " + c.why + "\n");
    EXPECT_FALSE(fs::exists(t.path + "/db")) << c.file;
  }
}

// The file's text in a warning: control characters escaped, never sent to
// the terminal, and a long text cut.
TEST(Importer, WarningsEscapeControlsAndCutLongText) {
  pafbuild::tmpdir t;
  // An escape sequence that would set a terminal's title, then the control character U+009B in its
  // two UTF-8 bytes, then enough text to be cut.
  std::string date = "\x1b]0;title\x07\xc2\x9b" + std::string(100, 'x');
  pafbuild::writefile(t.path + "/tree.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Bell/\n"
                                            "1 BIRT\n2 DATE " + date + "\n0 TRLR\n");
  ran r = import(t.path, "tree.ged db");
  ASSERT_EQ(r.status, 0) << r.err;
  // Eleven characters come before the x's, counting U+009B as one, so with 69 of them 80 of the
  // 111 characters are kept. Each byte of U+009B is escaped separately.
  EXPECT_EQ(r.err, "tree.ged:6: warning: unreadable date left out: \\x1b]0;title\\x07\\xc2\\x9b" +
                       std::string(69, 'x') + "...\n");
}

}  // namespace
}  // namespace kinkit

// Names from many scripts through import, the display name, its width and
// the alphabetical list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/names_dates.h"
#include "import/importer_testing.h"
#include "import/mapping.h"
#include "platform/text.h"
#include "session.h"

namespace kinkit {
namespace {

struct nmcase {
  const char* ged;      // the NAME line's value
  const char* display;  // getprnm
  std::size_t cols;     // its display columns
};

// In the order task 3 lists them: Latin letters with marks among their base
// letters, other scripts after Z in code point order.
const nmcase names[] = {
    {"John /Adams/", "ADAMS,John  ", 12},
    {"\xC3\x98yvind /\xC7\x86oki\xC4\x87/", "\xC7\x84OKI\xC4\x86,\xC3\x98yvind  ", 14},  // Øyvind /ǆokić/
    {"Anne /H\xC3\xA9" "bert/", "H\xC3\x89" "BERT,Anne  ", 13},                          // Hébert
    {"Mary /Holt/", "HOLT,Mary  ", 11},
    {"Jean /Lefe\xCC\x80vre/", "LEF\xC3\x88VRE,Jean  ", 14},  // e + combining grave, stored as è
    {"Ana /\xC3\x91\xC3\xBA\xC3\xB1" "ez/", "\xC3\x91\xC3\x9A\xC3\x91" "EZ,Ana  ", 11},  // Ñúñez
    {"Tom /Oakes/", "OAKES,Tom  ", 11},
    {"Ion /\xC8\x98tefan\xC8\x99ti/", "\xC8\x98TEFAN\xC8\x98TI,Ion  ", 15},  // Ștefanști
    {"Karl /Zimmer/", "ZIMMER,Karl  ", 13},
    {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD /\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2/",
     "\xD0\x9F\xD0\x95\xD0\xA2\xD0\xA0\xD0\x9E\xD0\x92,\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD  ", 13},  // Иван /Петров/
    {"\xE7\xA7\x80\xE8\x8B\xB1 /\xE7\x8E\x8B/", "\xE7\x8E\x8B,\xE7\xA7\x80\xE8\x8B\xB1  ", 9},  // 秀英 /王/
};

// Everyone a child of John Adams's family, listed in the file in reverse.
std::string family_ged() {
  std::string g = "0 @F1@ FAM\n1 HUSB @I0@\n";
  const int n = static_cast<int>(std::size(names));
  for (int i = n - 1; i >= 1; --i) g += "1 CHIL @I" + std::to_string(i) + "@\n";
  g += "0 @I0@ INDI\n1 NAME " + std::string(names[0].ged) + "\n1 FAMS @F1@\n";
  for (int i = n - 1; i >= 1; --i)
    g += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME " + names[i].ged + "\n1 FAMC @F1@\n";
  return import_fixture::ged(g);
}

TEST(Scripts, EveryScriptThroughImportDisplayAndTheAlphabeticalList) {
  import_fixture::imported im(family_ged());
  ASSERT_EQ(im.err, "");
  // Record numbers follow the file: the family first names nobody.
  std::vector<std::string> shown;
  const int n = static_cast<int>(std::size(names));
  for (int16_t rin = 1; rin <= n; ++rin) shown.push_back(getprnm(rin));
  for (const nmcase& c : names) {
    SCOPED_TRACE(c.ged);
    auto at = std::find(shown.begin(), shown.end(), c.display);
    ASSERT_NE(at, shown.end());
    EXPECT_EQ(text_cols(c.display), c.cols);
    EXPECT_EQ(text_padr(c.display, 30).size(), std::string(c.display).size() + 30 - c.cols);
    // The --map table names the person in the same capitals.
    std::string d = c.display;
    d.erase(d.find_last_not_of(' ') + 1);
    EXPECT_EQ(impname(im.db, static_cast<int>(at - shown.begin()) + 1), d);
  }
  int16_t adams = 0;
  for (int16_t rin = 1; rin <= n; ++rin)
    if (shown[static_cast<std::size_t>(rin - 1)] == names[0].display) adams = rin;
  std::string dir = im.tmp.path + "/db";
  clspaf();
  session_result r = run_kinkit("9 3 rel.lst 1\n3 " + std::to_string(adams) + " 1 1\n0\n", dir);
  EXPECT_EQ(r.status, 0);
  std::ifstream in(dir + "/rel.lst", std::ios::binary);
  std::string rel{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> order;
  for (std::size_t b = 0; (b = rel.find("\r\n", b)) != std::string::npos;) {
    b += 2;
    std::size_t e = rel.find('(', b);
    if (e != std::string::npos && b < rel.size() && rel[b] != ' ' && rel[b] != '\r' && rel[b] != '\f')
      order.push_back(rel.substr(b, e - b));
  }
  std::vector<std::string> want;
  for (const nmcase& c : names) want.push_back(c.display);
  EXPECT_EQ(order, want) << rel;
}

// The dump's columns stand straight whatever the script of the name before.
TEST(Scripts, DumpRecordNumbersStandInOneColumn) {
  import_fixture::imported im(family_ged());
  ASSERT_EQ(im.err, "");
  std::string dir = im.tmp.path + "/db";
  clspaf();
  session_result r = run_kinkit("9 3 dump.lst 1\n11 1 1 1\n0\n", dir);
  EXPECT_EQ(r.status, 0);
  std::ifstream in(dir + "/dump.lst", std::ios::binary);
  std::string d{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::size_t> at;
  for (std::size_t b = 0, e; (e = d.find("\r\n", b)) != std::string::npos; b = e + 2) {
    std::string l = d.substr(b, e - b);
    std::size_t p = l.find(") +");
    if (p == std::string::npos) continue;
    std::size_t open = l.rfind('(', p);
    at.push_back(text_cols(l.substr(0, open)));
  }
  ASSERT_GE(at.size(), std::size(names));
  for (std::size_t c : at) EXPECT_EQ(c, at[0]) << d;
}

}  // namespace
}  // namespace kinkit

#include "wordfind/puzzle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/run_parameters.h"
#include "graph/loader.h"
#include "pafbuild.h"
#include "picklists/picklist.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "session.h"
#include "wordfind/parameters.h"

namespace kinkit {
namespace {

TEST(WordFindPuzzle, WeightsByCloseness) {
  const struct {
    int16_t gu, gd, w;
  } cases[] = {{0, 0, 25}, {0, 3, 25}, {1, 0, 24}, {1, 1, 23}, {2, 0, 23}, {1, 2, 22}, {3, 0, 22},
               {2, 1, 21}, {2, 2, 19}, {3, 2, 16}, {3, 3, 13}, {4, 4, 5},  {4, 5, 2},  {6, 6, 2}};
  std::vector<reltyp> rs(std::size(cases));
  for (std::size_t i = 0; i < rs.size(); ++i) {
    rs[i].gu = cases[i].gu, rs[i].gd = cases[i].gd;
    rs[i].nxr = i + 1 < rs.size() ? &rs[i + 1] : nullptr;
  }
  reltyp* keep = fsrl;
  fsrl = rs.data();
  bldprpl();
  fsrl = keep;
  std::size_t i = 0;
  int64_t sum = 0;
  for (const pbvlty* e = pbls().prpbs->fsv; e; e = e->nxv, ++i) {
    ASSERT_LT(i, rs.size());
    EXPECT_EQ(e->rf, &rs[i]);
    EXPECT_EQ(e->pb, cases[i].w) << cases[i].gu << "/" << cases[i].gd;
    EXPECT_EQ(e->mk, 0);
    sum += e->pb;
  }
  EXPECT_EQ(i, rs.size());
  EXPECT_EQ(pbls().prpbs->psum, sum);
  EXPECT_EQ(pbls().prpbs->nvals, static_cast<int32_t>(rs.size()));
}

// A family whose names hold a hyphen, an apostrophe, a blank and letters
// beyond ASCII.
struct Family {
  pafbuild::tmpdir d;
  int16_t S;
  Family() {
    pafbuild::pafdb db;
    int16_t F = db.addindv("Smith-Jones", "Robert", 'M');
    int16_t M = db.addindv("van Dyke", "\xC3\x89lise", 'F');
    int16_t f = db.addfam(F, M);
    S = db.addindv("Smith-Jones", "John", 'M', "William");
    db.addchild(f, S);
    db.addchild(f, db.addindv("Smith-Jones", "Tom", 'M'));
    int16_t s = db.addfam(S, db.addindv("O'Dell", "Mary", 'F'));
    db.addchild(s, db.addindv("du Marais", "H\xC3\xA9l\xC3\xA8ne", 'F'));
    db.addchild(s, db.addindv("Smith-Jones", "Sam", 'M'));
    db.write(d.path);
  }
  std::string file(const char* name) const {
    std::ifstream in(d.path + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> v;
  std::size_t b = 0;
  for (std::size_t e; (e = s.find(sep, b)) != std::string::npos; b = e + sep.size())
    v.push_back(s.substr(b, e - b));
  v.push_back(s.substr(b));
  return v;
}

struct cell {
  std::string ch;
  bool bold = false;
};
using chart = std::vector<std::vector<cell>>;

// Rows of cells two columns wide: a cluster and blanks (a bold cell is the
// cluster, a backspace for each of its columns and the cluster again).
chart cells(const std::vector<std::string>& rows) {
  chart c;
  for (const std::string& r : rows) {
    std::vector<cell> row;
    for (std::size_t at = 0; at < r.size();) {
      cell x;
      x.ch = r.substr(at, text_cluster(r, at));
      at += x.ch.size();
      int w = cluster_cols(x.ch);
      std::string strike = std::string(static_cast<std::size_t>(w), '\b') + x.ch;
      if (r.compare(at, strike.size(), strike) == 0) {
        x.bold = true;
        at += strike.size();
      }
      for (; w < 2; ++w, ++at) EXPECT_EQ(r.substr(at, 1), " ") << r;
      row.push_back(x);
    }
    c.push_back(row);
  }
  return c;
}

struct page {
  std::string heading;
  std::string title;                // " PUZZLE n..."
  std::vector<std::string> body;    // the lines after the title's empty line
};

std::vector<page> pages(const std::string& file) {
  std::vector<page> ps;
  // The control string of a print format may hold a form feed itself.
  const std::string ff = "\fSearch for relatives of ";
  std::vector<std::string> parts = split(file, ff);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::vector<std::string> ls = split(parts[i], "\r\n");
    page p;
    if (ls.size() < 5) {
      ADD_FAILURE() << parts[i];
      return ps;
    }
    p.heading = ff.substr(1) + ls[0];
    EXPECT_EQ(ls[1], "");
    EXPECT_EQ(ls[2], "");
    p.title = ls[3];
    EXPECT_EQ(ls[4], "");
    // The next report's control string ends the last page of a chart.
    while (ls.size() > 5 && (ls.back().empty() || ls.back().find('\x1b') != std::string::npos))
      ls.pop_back();
    p.body.assign(ls.begin() + 5, ls.end());
    ps.push_back(p);
  }
  return ps;
}

// Where the letters of name nm (blanks and signs left out) run across, down
// or diagonally in the stored chart: the cells they take, or none.
std::vector<std::pair<int, int>> find(const chart& c, const std::string& nm) {
  std::vector<std::string> chars;
  for (std::size_t at = 0; at < nm.size();) {
    std::size_t n = text_cluster(nm, at);
    if (cluster_letter(nm.substr(at, n))) chars.push_back(nm.substr(at, n));
    at += n;
  }
  const int dirs[3][2] = {{1, 0}, {0, 1}, {1, 1}};
  int rows = static_cast<int>(c.size()), cols = static_cast<int>(c[0].size());
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      for (const auto& d : dirs) {
        std::vector<std::pair<int, int>> path;
        for (std::size_t i = 0; i < chars.size(); ++i) {
          int cx = x + d[0] * static_cast<int>(i), cy = y + d[1] * static_cast<int>(i);
          if (cx >= cols || cy >= rows || c[cy][cx].ch != chars[i]) break;
          path.push_back({cx, cy});
        }
        if (path.size() == chars.size()) return path;
      }
  return {};
}

// A name letter: any cell but a blank and the small filler letters a to z.
bool nmletter(const std::string& ch) {
  return ch != " " && !(ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z');
}

// The whole task to a disk file: four pages per chart, every listed name in
// the grid where the second solution shows capitals.
TEST(WordFindPuzzle, SeededTaskToADiskFile) {
  Family f;
  bool apostrophe = false, hyphen = false, blank = false, beyond = false;
  for (int seed : {1, 2, 3, 4}) {
    std::string script = std::string("9 3 wf.txt 1\n5 ") + std::to_string(f.S) + " 3 1\ny 10 20 8 2\n0\n";
    session_result res = run_kinkit(script, f.d.path, {std::string("KINKIT_SEED=") + std::to_string(seed)});
    ASSERT_EQ(res.status, 0) << res.out;
    EXPECT_NE(res.out.find("DOING WORD FIND: parameters are 25 nanes  "), std::string::npos);
    EXPECT_NE(res.out.find("in 25 rows by 25 colunme 1 chart "), std::string::npos);
    EXPECT_NE(res.out.find("ENTER y if you wish to change them "), std::string::npos);
    EXPECT_EQ(res.out.find("ENTER the number"), std::string::npos);  // answered ahead

    std::vector<page> ps = pages(f.file("wf.txt"));
    ASSERT_EQ(ps.size(), 8u);
    int placed = 0;
    for (int pz = 1; pz <= 2; ++pz) {
      const page* p = &ps[static_cast<std::size_t>(4 * (pz - 1))];
      std::string n = std::string(" PUZZLE ") + std::to_string(pz);
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].heading.rfind("Search for relatives of SMITH-JONES,John William  ", 0), 0u)
            << p[i].heading;
        if (i > 0) {
          EXPECT_EQ(p[i].title, n);
        }
      }
      ASSERT_EQ(p[0].title.rfind(n + "                   ", 0), 0u) << p[0].title;
      int hits = std::stoi(p[0].title.substr(n.size() + 19));
      EXPECT_EQ(p[0].title, n + "                   " + std::to_string(hits) + " names ");
      ASSERT_EQ(static_cast<int>(p[1].body.size()), hits);
      placed += hits;

      chart puzzle = cells(p[0].body), sol1 = cells(p[2].body), sol2 = cells(p[3].body);
      ASSERT_EQ(puzzle.size(), 10u);
      ASSERT_EQ(sol1.size(), 10u);
      ASSERT_EQ(sol2.size(), 10u);
      std::vector<std::vector<bool>> used(10, std::vector<bool>(20, false));
      for (int y = 0; y < 10; ++y) {
        ASSERT_EQ(puzzle[y].size(), 20u);
        ASSERT_EQ(sol1[y].size(), 20u);
        ASSERT_EQ(sol2[y].size(), 20u);
        for (int x = 0; x < 20; ++x) {
          const std::string& s = sol1[y][x].ch;
          std::string up = s;
          text_upper(up);
          EXPECT_TRUE(cluster_letter(s)) << s;      // no sign or digit in a cell
          EXPECT_EQ(puzzle[y][x].ch, up);          // the chart: everything in capitals
          EXPECT_FALSE(puzzle[y][x].bold);
          EXPECT_EQ(sol1[y][x].bold, nmletter(s));  // name letters struck twice
          EXPECT_EQ(sol2[y][x].ch, nmletter(s) ? s : " ");
          EXPECT_FALSE(sol2[y][x].bold);
        }
      }
      for (int i = 0; i < hits; ++i) {
        const std::string& l = p[1].body[static_cast<std::size_t>(i)];
        std::string lead = std::string(" ") + std::to_string(i + 1) + ".  ";
        ASSERT_EQ(l.rfind(lead, 0), 0u) << l;
        std::string nm = l.substr(lead.size(), l.find('(') - lead.size());
        EXPECT_NE(l.find(")  "), std::string::npos) << l;
        apostrophe |= nm.find('\'') != std::string::npos;
        hyphen |= nm.find('-') != std::string::npos;
        blank |= nm.find(' ') != std::string::npos;
        beyond |= text_chars(nm) < nm.size();
        auto path = find(sol1, nm);
        ASSERT_FALSE(path.empty()) << nm;
        for (auto [x, y] : path) {
          used[y][x] = true;
          if (!nmletter(sol1[y][x].ch)) {
            EXPECT_EQ(sol2[y][x].ch, " ");
          }
        }
      }
      // Every capital of the second solution belongs to a listed name.
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
          if (sol2[y][x].ch != " ") {
            EXPECT_TRUE(used[y][x]) << x << "," << y;
          }
    }
    EXPECT_GT(placed, 4);
    std::string wdf = f.file("tst.wdf");
    EXPECT_EQ(wdf.rfind("0:0  ", 0), 0u) << wdf;
    EXPECT_NE(wdf.find("   leng="), std::string::npos);
  }
  EXPECT_TRUE(apostrophe && hyphen && blank && beyond);
}

// The ten chart rows after the first " PUZZLE 1" title at or after `from`.
std::string chart_rows(const std::string& out, const std::string& eol, std::size_t from = 0) {
  std::size_t b = out.find(" PUZZLE 1    ", from);
  if (b == std::string::npos) return "";
  b = out.find(eol + eol, b);
  if (b == std::string::npos) return "";
  b += 2 * eol.size();
  std::size_t e = b;
  for (int i = 0; i < 10; ++i) {
    e = out.find(eol, e);
    if (e == std::string::npos) return "";
    e += eol.size();
  }
  return out.substr(b, e - b);
}

TEST(WordFindPuzzle, ReaderKeysRepeatStopAndRunOn) {
  Family f;
  std::string task = std::string("5 ") + std::to_string(f.S) + " 3 1\ny 10 20 8 1\n";
  // Four breaks on the screen, then "r": the same puzzle again, to a file.
  session_result res = run_kinkit(task + "\n\n\n\nr3 wf.txt 1\n0\n", f.d.path, {"KINKIT_SEED=5"});
  ASSERT_EQ(res.status, 0);
  std::string screen = chart_rows(res.out, "\n");
  ASSERT_EQ(split(screen, "\n").size(), 11u) << res.out;
  std::string file = chart_rows(f.file("wf.txt"), "\r\n");
  EXPECT_EQ(split(file, "\r\n"), split(screen, "\n"));
  EXPECT_EQ(split(f.file("wf.txt"), "\fSearch for relatives of ").size(), 5u);

  // "s" at the first break: no more of this puzzle, and the end of the report follows.
  res = run_kinkit(task + "s\n0\n", f.d.path, {"KINKIT_SEED=5"});
  ASSERT_EQ(res.status, 0);
  std::size_t p = res.out.find("Enter cr,c,s,h(help)\n");
  ASSERT_NE(p, std::string::npos) << res.out;
  EXPECT_EQ(res.out.find(" PUZZLE 1\n", p), std::string::npos) << res.out;
  EXPECT_EQ(res.out.find("Enter cr,c,s,h(help)", p + 1), std::string::npos) << res.out;
  EXPECT_NE(res.out.find("Enter r to repeat with a different output option.", p), std::string::npos);

  // "c": the other three pages follow without a prompt.
  res = run_kinkit(task + "c\n0\n", f.d.path, {"KINKIT_SEED=5"});
  ASSERT_EQ(res.status, 0);
  EXPECT_EQ(split(res.out, "Enter cr,c,s,h(help)").size(), 2u) << res.out;
  EXPECT_EQ(split(res.out, " PUZZLE 1\n").size(), 4u) << res.out;
  EXPECT_NE(res.out.find("Enter r to repeat with a different output option."), std::string::npos);
}

// A failed path test pauses only while the trace is drawn; the same seeded
// placement without it takes no pause.
TEST(WordFindPuzzle, PausesOnlyUnderTheTrace) {
  Family f;
  pafbuild::openpaf(f.d.path);
  int64_t asked[2] = {};
  for (int tr = 0; tr < 2; ++tr) {
    start_dialogue("y 14 14 12 1\n");
    upmx = 3;
    dwmx = 1;
    testing::internal::CaptureStdout();
    ldindv(f.S);
    testing::internal::GetCapturedStdout();
    izwfnd();
    seed_random(3);
    bldprpl();
    showwdf = static_cast<int16_t>(tr);
    const int64_t before = pauses_asked();
    mkplze();
    showwdf = 0;
    asked[tr] = pauses_asked() - before;
    if (tr == 0) {
      EXPECT_EQ(screen_row(1), std::string(80, ' '));   // no progress line left behind
    }
  }
  EXPECT_EQ(asked[0], 0);
  EXPECT_GT(asked[1], 0);
}

TEST(WordFindPuzzle, MadeWithoutTheTraceWhenItsFileCannotBeCreated) {
  Family f;
  std::filesystem::create_directory(f.d.path + "/tst.wdf");
  std::string script = std::string("9 3 wf.txt 1\n5 ") + std::to_string(f.S) + " 3 1\ny 10 20 8 1\n0\n";
  session_result res = run_kinkit(script, f.d.path, {"KINKIT_SEED=2"});
  EXPECT_EQ(res.status, 0);
  EXPECT_EQ(pages(f.file("wf.txt")).size(), 4u);
}

// tst.wdf planted as a link to a database file: the file is left as it
// was and the puzzles are made untraced.
TEST(WordFindPuzzle, TraceNeverWritesADatabaseFile) {
  for (bool hard : {false, true}) {
    Family f;
    std::string names = f.file("paf/name2.dat"), wdf = f.d.path + "/tst.wdf";
    std::string target = f.d.path + "/paf/name2.dat";
    ASSERT_EQ(hard ? link(target.c_str(), wdf.c_str()) : symlink(target.c_str(), wdf.c_str()), 0);
    std::string script = std::string("9 3 wf.txt 1\n5 ") + std::to_string(f.S) + " 3 1\ny 10 20 8 1\n0\n";
    session_result res = run_kinkit(script, f.d.path, {"KINKIT_SEED=2"});
    EXPECT_EQ(res.status, 0);
    EXPECT_EQ(f.file("paf/name2.dat"), names) << (hard ? "hard link" : "symbolic link");
    EXPECT_EQ(pages(f.file("wf.txt")).size(), 4u);
  }
}

}  // namespace
}  // namespace kinkit

/*
 * Runs an import from the command line to the closing summary. impmain turns the arguments into an
 * impopts and hands it to impged, which reads the file, maps its lines to records, applies the
 * choice about living persons and writes the database, in that order. Mapping, privacy and writing
 * report failure as a text, empty on success, and a failure skips the steps after it. Warnings
 * gather in one gedlog and are printed after a successful write, so a failed import prints its
 * error line alone.
 */
#include "import/importer.h"

#include <ctime>
#include <filesystem>
#include <map>

#include "import/mapping.h"
#include "import/reader.h"
#include "import/writer.h"
#include "platform/text.h"

namespace kinkit {

namespace {

// Printed with fputs, so a percent sign in it would need no doubling. The options are spelled out
// again in impmain, and a change to one must be made in both.
const char* const usage =
    "Usage: kinkit-import [--force] [--map FILE] [--living=MODE [--born-after YEAR]]\n"
    "                     FILE.ged DIR\n"
    "Turns a GEDCOM file into a database KINKIT opens: DIR/paf/ with indiv2.dat,\n"
    "marr2.dat, name2.dat and notes2.dat, and DIR/kinkit.cfg (DIR and the folders\n"
    "above it are made if need be). Then: kinkit DIR\n"
    "The character set is the one the file's header names: UTF-8, UTF-16, ANSEL, or\n"
    "a single-byte set such as IBMPC, ANSI (the Windows code page of 2 VERS or of\n"
    "the header's LANG, else 1252), WINDOWS-1250, MACINTOSH, ISO-8859-2 or ASCII.\n"
    "\n"
    "  --force       replace a database already in DIR\n"
    "  --map FILE    write a table of the GEDCOM identifiers and the record\n"
    "                numbers given (rin for a person, mrin for a family)\n"
    "  --living=MODE what becomes of living persons: keep (the default), private\n"
    "                (given names \"Living\", no dates, places, title or notes;\n"
    "                their marriages lose date and place) or omit (left out, with\n"
    "                their links). Living: no death, burial or cremation, and born\n"
    "                or christened less than 110 years ago, or with no such date\n"
    "                but a living spouse or child. RESN PRIVACY or CONFIDENTIAL\n"
    "                records are made private under private and omit.\n"
    "  --born-after YEAR  living when born after YEAR instead\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

// The limit is per kind: 13 warnings of one kind give 10 lines and a closing "3 more".
constexpr size_t shownmx = 10;  // warnings of one kind shown in full
constexpr size_t echomx = 80;   // characters of the file's text shown in a warning

// With --living=private or omit a fourth column marks who was made private
// or left out.
std::string maptable(const impdb& db, bool marks) {
  // A row reads "@I1@", "rin 3" and the name, parted by tabs; a missing identifier or a record
  // number of 0 becomes "-", so the columns keep their places.
  std::string t = marks ? "# GEDCOM id\trecord\tname\tliving\n" : "# GEDCOM id\trecord\tname\n";
  for (const impid& id : db.ids) {
    if (id.xref.empty())
      t += '-';
    else
      ((t += '@') += id.xref) += '@';
    if (id.rn == 0)
      t += "\t-";
    else
      (t += id.fam ? "\tmrin " : "\trin ") += std::to_string(id.rn);
    t += "\t" + id.name;
    if (marks) t += "\t" + id.mark;
    t += "\n";
  }
  return t;
}

// Text of the file as a warning shows it: control characters (C0, DEL and
// the UTF-8 C1 controls) as \xNN, cut after 80 characters with "...".
std::string shown(std::string_view t) {
  std::string s;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < t.size();) {
    // Tested before the next character is added, so a text of exactly 80 characters is shown whole
    // and the dots appear only when an 81st exists.
    if (chars == echomx) return s + "...";
    auto u = static_cast<unsigned char>(t[i]);
    // The loop moves on by n, so n must be at least 1 and must not reach past the end of t.
    int n = utf8_len(t, i);
    // U+0080 to U+009F are coded C2 80 to C2 9F; from C2 A0 on, the characters are printable and
    // pass unchanged.
    bool c1 = n == 2 && u == 0xc2 && static_cast<unsigned char>(t[i + 1]) < 0xa0;
    if (u < 0x20 || u == 0x7f || c1) {
      static const char hex[] = "0123456789abcdef";
      // Each byte gets its own escape: U+0085 is shown as \xc2\x85, yet counts as one character
      // towards the limit.
      for (int k = 0; k < n; ++k) {
        // A plain char may be negative, which would index before the start of hex.
        auto b = static_cast<unsigned char>(t[i + k]);
        ((s += "\\x") += hex[b >> 4]) += hex[b & 15];
      }
    } else {
      s.append(t, i, static_cast<std::size_t>(n));
    }
    i += static_cast<std::size_t>(n);
    ++chars;
  }
  return s;
}

void showwrn(const std::string& file, const gedlog& log, std::FILE* msg) {
  std::map<std::string, size_t> seen;
  for (const gedwrn& w : log.w) {
    // The count goes on rising for warnings that are not shown, because the closing lines need the
    // total.
    if (++seen[w.kind] > shownmx) continue;
    std::string text = shown(w.text);
    // A line number of 0 stands for a warning about the file as a whole, printed without a number.
    if (w.lnno > 0)
      std::fprintf(msg, "%s:%d: warning: %s%s%s\n", file.c_str(), w.lnno, w.kind.c_str(),
                   text.empty() ? "" : ": ", text.c_str());
    else
      std::fprintf(msg, "%s: warning: %s%s%s\n", file.c_str(), w.kind.c_str(),
                   text.empty() ? "" : ": ", text.c_str());
  }
  // The map is sorted, so these lines come in the order of the kinds' names, not of their first
  // appearance.
  for (const auto& [kind, n] : seen)
    if (n > shownmx)
      std::fprintf(msg, "%s: warning: %zu more: %s\n", file.c_str(), n - shownmx, kind.c_str());
}

}  // namespace

int impged(const impopts& o, std::FILE* sum, std::FILE* msg) {
  gedfile f;
  gedlog log;
  if (std::string why = gedopen(o.ged, f, log); !why.empty()) {
    std::fprintf(msg, "kinkit-import: cannot read %s: %s\n", o.ged.c_str(), why.c_str());
    return 1;
  }
  std::error_code ec;
  // Compares the files themselves, not the spelling of the paths, so a link to the GEDCOM file is
  // caught too. If the map file does not exist yet, the call sets ec and returns false, and the
  // import goes on.
  if (!o.map.empty() && std::filesystem::equivalent(o.map, o.ged, ec)) {
    std::fprintf(msg, "kinkit-import: cannot write %s: it is the GEDCOM file\n", o.map.c_str());
    return 1;
  }
  // Refused before anything is written to the database folder.
  if (f.lns.empty()) {
    std::fprintf(msg, "kinkit-import: %s is not a GEDCOM file: it holds no GEDCOM lines\n",
                 o.ged.c_str());
    return 1;
  }
  impdb db;
  livcount liv;
  std::string err = gedmap(f, db, log, !o.map.empty());
  // Swapping with an empty temporary frees the memory at once, where clear() would keep the
  // capacity. f.lns is empty from here on.
  std::vector<gedrow>().swap(f.lns);  // the records hold their own copies
  if (err.empty()) {
    // Comes before maptable and pafwrite, so that both see the records as the privacy choice left
    // them.
    liv = livapply(db, o.liv);
    err = liv.err;
  }
  if (err.empty()) {
    bool marks = o.liv.mode != livmode::keep;
    // The table is built only when a map file was asked for. The values must stand in the order of
    // impout's fields.
    impout out{o.dir, o.force, o.map, o.map.empty() ? std::string() : maptable(db, marks)};
    err = pafwrite(db, out);
  }
  if (!err.empty()) {
    std::fprintf(msg, "kinkit-import: %s\n", err.c_str());
    return 1;
  }
  showwrn(o.ged, log, msg);
  auto count = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // "(3 made private)", "(2 left out, 1 made private)"
  // The records of persons left out stay, empty: they are not counted.
  std::string persons = count(db.indv.size() - 1 - size_t(liv.omit), "person", "persons");
  // Element 0 of these lists is not counted, so each must hold at least that one: size() - 1 on an
  // empty list would wrap to a huge number.
  std::string families = count(db.fam.size() - 1, "family", "families");
  // Under private the note appears even for 0, which shows that the option took effect; under omit
  // the private count is added only when there is one.
  if (o.liv.mode == livmode::priv) persons += " (" + std::to_string(liv.priv) + " made private)";
  if (o.liv.mode == livmode::omit) {
    persons += " (" + std::to_string(liv.omit) + " left out";
    if (liv.priv > 0) persons += ", " + std::to_string(liv.priv) + " made private";
    persons += ")";
    if (liv.famomit > 0) families += " (" + std::to_string(liv.famomit) + " left out)";
  }
  std::fprintf(sum, "%s: %s, %s, %s, %s, %s\n", o.dir.c_str(), persons.c_str(), families.c_str(),
               count(db.names.size() - 1, "name record", "name records").c_str(),
               count(db.notes.size() - 1, "notes record", "notes records").c_str(),
               count(log.w.size(), "warning", "warnings").c_str());
  // "2,157 dates: 2,101 GEDCOM, 41 free-form, 3 converted calendars, 12 left out"
  const impdts& n = db.dts;
  auto num = [](size_t v) {  // 2,157
    const std::string d = std::to_string(v);
    std::string g;
    for (size_t i = 0; i < d.size(); ++i) {
      // A comma goes in where the digits left are a multiple of three: in 2157 at i = 1, with 3
      // left. The test i > 0 keeps 157 from becoming ",157".
      if (i > 0 && (d.size() - i) % 3 == 0) g += ',';
      g += d[i];
    }
    return g;
  };
  // The total is the sum of the four groups, so the printed figures add up.
  size_t all = n.ged + n.free + n.cal + n.left;
  std::fprintf(sum, "%s %s: %s GEDCOM, %s free-form, %s converted %s, %s left out\n",
               num(all).c_str(), all == 1 ? "date" : "dates", num(n.ged).c_str(),
               num(n.free).c_str(), num(n.cal).c_str(), n.cal == 1 ? "calendar" : "calendars",
               num(n.left).c_str());
  return 0;
}

int impmain(int argc, char** argv) {
  impopts o;
  std::string args[2];
  int nargs = 0;
  bool opts = true, bornafter = false;
  // Returns the exit status, so that a caller can report and leave in one statement.
  auto fail = [](const char* what) {
    std::fprintf(stderr, "kinkit-import: %s (see --help)\n", what);
    return 1;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // The value of "--name VALUE" or "--name=VALUE": 1 read, -1 none given,
    // 0 when a is another argument.
    auto value = [&](const std::string& name, std::string& v) {
      if (a == name) {
        if (i + 1 >= argc) return -1;
        // Moves the loop's own i, so the value is not read again as an argument. It is taken as it
        // stands, even when it begins with a dash.
        v = argv[++i];
      } else if (a.rfind(name + "=", 0) == 0) {
        // The name must be followed by "=", so "--mapx" gives 0 here and ends as an unknown
        // option.
        v = a.substr(name.size() + 1);
      } else {
        return 0;
      }
      return v.empty() ? -1 : 1;
    };
    std::string v;
    int got = 0;
    if (opts && a == "--") {
      // From here on arguments are taken as names, which lets a file name begin with a dash.
      opts = false;
    } else if (opts && (a == "--help" || a == "-h")) {
      std::fputs(usage, stdout);
      return 0;
    } else if (opts && a == "--version") {
      std::puts("kinkit-import " KINKIT_VERSION);
      return 0;
    } else if (opts && a == "--force") {
      o.force = true;
    } else if (opts && (got = value("--map", o.map)) != 0) {
      if (got < 0) return fail("--map needs a file name");
    } else if (opts && (got = value("--living", v)) != 0) {
      // A missing value needs no test of its own: v is then empty and falls through to the error.
      if (v == "keep")
        o.liv.mode = livmode::keep;
      else if (v == "private")
        o.liv.mode = livmode::priv;
      else if (v == "omit")
        o.liv.mode = livmode::omit;
      else
        return fail("--living takes keep, private or omit");
    } else if (opts && (got = value("--born-after", v)) != 0) {
      // The order matters: length and digits are checked before std::stoi, which therefore cannot
      // throw. Years 1 to 9999 pass; "0000" is refused.
      if (got < 0 || v.size() > 4 || v.find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(v) == 0)
        return fail("--born-after needs a year");
      o.liv.bornafter = std::stoi(v);
      bornafter = true;
    } else if (opts && a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short for this test and counts as a file or folder name.
      std::fprintf(stderr, "kinkit-import: unknown option %s (see --help)\n", a.c_str());
      return 1;
    } else if (nargs < 2) {
      args[nargs++] = a;
    } else {
      return fail("too many arguments");
    }
  }
  if (nargs < 2) return fail("needs a GEDCOM file and a folder");
  // Checked after the loop because --living may follow --born-after on the command line.
  if (bornafter && o.liv.mode == livmode::keep)
    return fail("--born-after needs --living=private or --living=omit");
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 is January 2000. The
  // date is the local one.
  o.liv.today = geddate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  o.ged = args[0];
  o.dir = args[1];
  return impged(o, stdout, stderr);
}

}  // namespace kinkit

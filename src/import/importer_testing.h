// Test helpers: a GEDCOM text imported into a fresh database that the
// database layer's readers then read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "database/database.h"
#include "import/mapping.h"
#include "import/privacy.h"
#include "import/reader.h"
#include "import/writer.h"
#include "pafbuild.h"

namespace kinkit::import_fixture {

/// A GEDCOM file: a header, the body lines, a trailer.
inline std::string ged(std::string_view body) {
  return "0 HEAD\n1 CHAR UTF-8\n" + std::string(body) + "0 TRLR\n";
}

/// raw imported into a scratch database, which is then open for reading.
struct imported {
  pafbuild::tmpdir tmp;   ///< the scratch folder; the database is its db/
  gedlog log;             ///< the warnings of reading and mapping
  impdb db;               ///< the records as mapped
  livcount liv;           ///< what the privacy step did
  std::string err;        ///< the error that stopped the import ("" for none)

  /// Imports raw; lv: the living made private or left out as kinkit-import --living does.
  explicit imported(std::string_view raw, const livopts& lv = {}) {
    gedfile f;
    gedread(raw, f, log);
    err = gedmap(f, db, log);
    if (err.empty()) err = (liv = livapply(db, lv)).err;
    if (err.empty()) err = pafwrite(db, impout{tmp.path + "/db", false, "", ""});
    if (err.empty()) pafbuild::openpaf(tmp.path + "/db");
  }
  /// Closes the database.
  ~imported() { clspaf(); }
  imported(const imported&) = delete;             ///< not copied: it owns the folder
  imported& operator=(const imported&) = delete;  ///< not copied

  /// A warning whose kind holds `kind`, at line lnno (any line when -1).
  bool warned(std::string_view kind, int lnno = -1) const {
    for (const gedwrn& w : log.w)
      if (w.kind.find(kind) != std::string::npos && (lnno < 0 || w.lnno == lnno)) return true;
    return false;
  }
  /// Every warning, one "line: kind: text" line each.
  std::string warnings() const {
    std::string s;
    for (const gedwrn& w : log.w)
      s += std::to_string(w.lnno) + ": " + w.kind + ": " + w.text + "\n";
    return s;
  }
};

}  // namespace kinkit::import_fixture

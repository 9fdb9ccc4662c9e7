#include "import/reader.h"

#include <algorithm>
#include <iterator>

namespace kinkit {

void gedlog::add(int lnno, std::string kind, std::string text) {
  w.push_back(gedwrn{lnno, std::move(kind), std::move(text)});
}

std::string_view gedptr(std::string_view v) {
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  if (v.size() < 3 || v.front() != '@' || v.back() != '@' || v[1] == '#') return {};
  v = v.substr(1, v.size() - 2);
  if (v.find_first_of("@ ") != std::string_view::npos) return {};
  return v;
}

namespace {

bool tagch(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Splits one line; false when it is not a GEDCOM line.
bool splitln(const char* s, size_t n, gedln& l) {
  size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t d = i;
  int lvl = 0;
  while (i < n && s[i] >= '0' && s[i] <= '9' && i - d < 3) lvl = lvl * 10 + (s[i++] - '0');
  if (i == d || i - d > 2 || i >= n || (s[i] != ' ' && s[i] != '\t')) return false;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  l.lvl = lvl;
  l.xref = {};
  if (i < n && s[i] == '@') {
    size_t e = i + 1;
    while (e < n && s[e] != '@' && s[e] != ' ') ++e;
    if (e >= n || s[e] != '@' || e == i + 1) return false;
    l.xref = std::string_view(s + i + 1, e - i - 1);
    i = e + 1;
    if (i >= n || s[i] != ' ') return false;
    while (i < n && s[i] == ' ') ++i;
  }
  size_t t = i;
  while (i < n && tagch(s[i])) ++i;
  if (i == t || (i < n && s[i] != ' ' && s[i] != '\t')) return false;
  l.tag = std::string_view(s + t, i - t);
  l.val = i < n ? std::string_view(s + i + 1, n - i - 1) : std::string_view();
  return true;
}

bool blank(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\x1A' && c != '\0') return false;
  return true;
}

}  // namespace

int gedfile::lnno(size_t i) const {
  auto k = std::upper_bound(skips.begin(), skips.end(), int32_t(i),
                            [](int32_t r, const gedskip& g) { return r < g.row; });
  return int(i) + 1 + (k == skips.begin() ? 0 : std::prev(k)->skip);
}

gedln gedfile::ln(size_t i) const {
  const gedrow& r = lns[i];
  gedln l;
  splitln(txt.data() + r.pos, r.len, l);
  l.lnno = lnno(i);
  l.end = r.end;
  return l;
}

void gedread(std::string_view raw, gedfile& f, gedlog& log) {
  gedtext t = geddecode(raw);
  f.txt = std::move(t.txt);
  f.cs = t.cs;
  f.lns.clear();
  f.skips.clear();
  if (t.unknown) log.add(0, "character set not known, read as UTF-8", t.declared);
  if (t.nbad > 0) {
    const char* kind = t.cs == gedcs::utf8     ? "bytes not valid UTF-8 read as code page 1252"
                       : t.cs == gedcs::single ? "bytes the character set does not define read "
                                                 "as code page 1252"
                                               : "characters not valid in the file's character set";
    log.add(t.badln, kind, std::to_string(t.nbad) + (t.nbad == 1 ? " byte" : " bytes"));
  }

  // A row for every line end (CR LF counted once), so the rows are never
  // moved while they grow.
  size_t ends = 1;
  for (size_t i = 0; i < f.txt.size(); ++i)
    ends += f.txt[i] == '\n' || (f.txt[i] == '\r' && (i + 1 == f.txt.size() || f.txt[i + 1] != '\n'));
  f.lns.reserve(ends);
  std::vector<std::pair<int, int>> open;  // lines whose subtree is still open, and their levels
  int prevlvl = -1;       // level of the last line kept
  int skipabove = -1;     // skipping the lines below a dropped line
  bool trailer = false;
  int lnno = 0;
  char* s = f.txt.data();
  size_t n = f.txt.size(), p = 0;
  while (p < n) {
    size_t e = p;
    while (e < n && s[e] != '\r' && s[e] != '\n') ++e;
    ++lnno;
    std::string_view whole(s + p, e - p);
    gedln l;
    l.lnno = lnno;
    bool ok = splitln(s + p, e - p, l);
    // CR LF, LF CR, LF or CR end a line.
    p = e + 1;
    if (p < n && s[p] != s[e] && (s[p] == '\r' || s[p] == '\n')) ++p;
    if (blank(whole)) continue;
    if (trailer) {
      log.add(lnno, "text after the trailer is ignored");
      break;
    }
    if (!ok) {
      log.add(lnno, "malformed line skipped");
      continue;
    }
    if (skipabove >= 0 && l.lvl > skipabove) continue;
    skipabove = -1;
    if (l.lvl > prevlvl + 1) {
      log.add(lnno, "level jump: line skipped with the lines below it");
      skipabove = l.lvl;
      continue;
    }
    if (f.lns.empty() && !(l.lvl == 0 && l.tag == "HEAD"))
      log.add(lnno, "missing header: the file does not begin with 0 HEAD");
    int idx = int(f.lns.size());
    while (!open.empty() && open.back().second >= l.lvl) {
      f.lns[size_t(open.back().first)].end = idx;
      open.pop_back();
    }
    open.emplace_back(idx, l.lvl);
    for (char* c = s + (l.tag.data() - s); c != l.tag.data() + l.tag.size(); ++c)
      if (*c >= 'a' && *c <= 'z') *c = char(*c - 32);
    if (const int32_t skip = lnno - idx - 1; skip != (f.skips.empty() ? 0 : f.skips.back().skip))
      f.skips.push_back(gedskip{idx, skip});
    f.lns.push_back(gedrow{uint32_t(whole.data() - s), uint32_t(whole.size()), 0});
    prevlvl = l.lvl;
    if (l.lvl == 0 && l.tag == "TRLR") trailer = true;
  }
  for (auto [i, lvl] : open) f.lns[size_t(i)].end = int(f.lns.size());
  f.nlines = lnno;
  if (f.lns.empty())
    log.add(lnno, "missing header: the file holds no GEDCOM lines");
  else if (!trailer)
    log.add(lnno, "missing trailer: the file does not end with 0 TRLR");
}

}  // namespace kinkit

#include "import/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"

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

constexpr size_t rdchunk = 64 * 1024;  // bytes read at a time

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

// What one line is, given the lines before it.
enum class lnis { blank, malformed, below, jump, kept };

struct lnstate {
  int prevlvl = -1;    // level of the last line kept
  int skipabove = -1;  // skipping the lines below a dropped line
};

lnis classify(std::string_view s, gedln& l, lnstate& st) {
  if (blank(s)) return lnis::blank;
  if (!splitln(s.data(), s.size(), l)) return lnis::malformed;
  if (st.skipabove >= 0 && l.lvl > st.skipabove) return lnis::below;
  st.skipabove = -1;
  if (l.lvl > st.prevlvl + 1) {
    st.skipabove = l.lvl;
    return lnis::jump;
  }
  st.prevlvl = l.lvl;
  return lnis::kept;
}

// The line at p of s[0, n): where it ends, and in next where the following
// one starts. CR LF, LF CR, LF or CR end a line (as the file's set writes them).
size_t lnend(const char* s, size_t p, size_t n, const char* eol, size_t& next) {
  size_t e = p;
  while (e < n && !eol[uint8_t(s[e])]) ++e;
  next = e + 1;
  if (next < n && eol[uint8_t(s[next])] && eol[uint8_t(s[next])] != eol[uint8_t(s[e])]) ++next;
  return e;
}

bool trlr(std::string_view tag) {
  return tag.size() == 4 && (tag[0] | 0x20) == 't' && (tag[1] | 0x20) == 'r' &&
         (tag[2] | 0x20) == 'l' && (tag[3] | 0x20) == 'r';
}

// The lines of a file in order, from memory or read from fd a chunk at a
// time: s[p, n) is what is there to read, base its offset in the file.
struct lnsrc {
  int fd = -1;
  std::string buf;
  const char* s = nullptr;
  size_t n = 0, p = 0, base = 0;
  bool eof = true;
  int err = 0;
  // Reads on (keeping s[p, n)); false at the end of the file or on an error.
  bool more() {
    if (eof) return false;
    buf.erase(0, p);
    base += p;
    p = 0;
    size_t have = buf.size();
    if (!read_at(fd, base + have, std::max(rdchunk, have), buf, have)) {
      err = errno;
      eof = true;
    } else if (buf.size() == have) {
      eof = true;
    }
    s = buf.data(), n = buf.size();
    return !eof;
  }
  // The next line (without its end) and where it starts in the file; the
  // number of LF bytes that end it in lfs; false at the end.
  bool next(std::string_view& ln, size_t& at, int& lfs, const char* eol) {
    while (true) {
      if (p >= n && !more()) return false;
      size_t nx;
      size_t e = lnend(s, p, n, eol, nx);
      // The line end, and what may be the second half of it, must be there.
      if (!eof && nx >= n) {
        if (more()) continue;
        if (err) return false;
        e = lnend(s, p, n, eol, nx);
      }
      ln = std::string_view(s + p, e - p);
      at = base + p;
      lfs = (e < n && s[e] == '\n') + (e + 1 < nx && s[e + 1] == '\n');
      p = std::min(nx, n);
      return true;
    }
  }
};

// Finds the records of f in src and checks its lines; nbad and badln: the
// bytes that had to be replaced, counted on here.
void scan(gedfile& f, lnsrc& src, gedlog& log, int nbad, int badln) {
  size_t at0 = log.w.size();  // the decoding warning goes before those of the lines
  f.lns.clear();
  lnstate st;
  bool trailer = false, stopped = false;
  int lnno = 0, lfs = 0, nl = 0;  // nl: LF bytes before the line
  std::string_view raw;
  size_t at = 0;
  std::string buf;
  while (src.next(raw, at, lfs, f.dec.eol)) {
    int was = nbad;
    std::string_view s = geddecln(f.dec, raw, buf, nbad);
    if (was == 0 && nbad > 0) badln = nl + 1;
    nl += lfs;
    if (stopped) continue;  // decoded still: the bad bytes are counted in the whole file
    ++lnno;
    gedln l;
    lnis is = classify(s, l, st);
    if (is == lnis::blank) continue;
    if (trailer) {
      log.add(lnno, "text after the trailer is ignored");
      f.tend = uint32_t(at);
      stopped = true;
      continue;
    }
    if (is == lnis::malformed) log.add(lnno, "malformed line skipped");
    if (is == lnis::jump) log.add(lnno, "level jump: line skipped with the lines below it");
    if (is != lnis::kept) continue;
    if (f.lns.empty() && !(l.lvl == 0 && l.tag == "HEAD"))
      log.add(lnno, "missing header: the file does not begin with 0 HEAD");
    if (l.lvl == 0) f.lns.push_back(gedrow{uint32_t(at), lnno});
    if (l.lvl == 0 && trlr(l.tag)) trailer = true;
  }
  if (!stopped) f.tend = uint32_t(src.base + src.n);
  f.lns.shrink_to_fit();
  if (nbad > 0) {
    const char* kind = f.cs == gedcs::utf8     ? "bytes not valid UTF-8 read as code page 1252"
                       : f.cs == gedcs::single ? "bytes the character set does not define read "
                                                 "as code page 1252"
                                               : "characters not valid in the file's character set";
    log.w.insert(log.w.begin() + long(at0),
                 gedwrn{badln, kind, std::to_string(nbad) + (nbad == 1 ? " byte" : " bytes")});
  }
  if (f.lns.empty())
    log.add(lnno, "missing header: the file holds no GEDCOM lines");
  else if (!trailer)
    log.add(lnno, "missing trailer: the file does not end with 0 TRLR");
}

// The start of the reading: the decoder of the character set found (t) and
// its warning.
void start(geddec dec, const gedtext& t, gedfile& f, gedlog& log) {
  f.dec = std::move(dec);
  f.cs = t.cs;
  if (t.unknown) log.add(0, "character set not known, read as UTF-8", t.declared);
}

// The text held, a UTF-16 one decoded whole: its lines are then UTF-8.
void readheld(std::string_view raw, gedfile& f, gedlog& log) {
  gedtext t;
  start(gedlndec(raw, t), t, f, log);
  int nbad = 0, badln = 0;
  if (f.cs == gedcs::utf16le || f.cs == gedcs::utf16be) {
    t = geddecode(raw);
    f.txt = std::move(t.txt);
    nbad = t.nbad, badln = t.badln;
    gedtext u;
    f.dec = gedlndec({}, u);  // lines of UTF-8
  } else {
    f.txt.assign(raw);
  }
  lnsrc src;
  src.s = f.txt.data();
  src.n = f.txt.size();
  src.p = f.dec.skip;
  src.base = 0;
  scan(f, src, log, nbad, badln);
}

}  // namespace

gedfile::~gedfile() {
  if (fd >= 0) ::close(fd);
}

bool gedfile::changed() const {
  struct stat st {};
  return fd >= 0 && (::fstat(fd, &st) != 0 || st.st_size != size ||
                     st.st_mtim.tv_sec != mtime.tv_sec || st.st_mtim.tv_nsec != mtime.tv_nsec);
}

int gedfile::rec(size_t k, gedrec& r) const { return rdrec(k, r, false); }
int gedfile::first(size_t k, gedrec& r) const { return rdrec(k, r, true); }

int gedfile::rdrec(size_t k, gedrec& r, bool one) const {
  r.lns.clear();
  r.txt.clear();
  r.at.clear();
  size_t pos = lns[k].pos, end = k + 1 < lns.size() ? lns[k + 1].pos : tend;
  std::string_view bytes;
  if (fd < 0) {
    bytes = std::string_view(txt).substr(pos, end - pos);
  } else {
    if (pos < r.wpos || end > r.wpos + r.win.size()) {
      r.wpos = pos;
      if (!read_at(fd, pos, std::max(rdchunk, end - pos), r.win)) return errno;
    }
    bytes = std::string_view(r.win).substr(pos - r.wpos);
    bytes = bytes.substr(0, end - pos);
  }
  // The lines decoded into r.txt first, then split: the views are taken once
  // the text no longer moves.
  int nbad = 0;
  for (size_t p = 0; p < bytes.size();) {
    size_t nx;
    size_t e = lnend(bytes.data(), p, bytes.size(), dec.eol, nx);
    std::string_view s = geddecln(dec, bytes.substr(p, e - p), r.buf, nbad);
    r.at.emplace_back(uint32_t(r.txt.size()), uint32_t(s.size()));
    r.txt += s;
    p = nx;
    if (one) break;
  }
  lnstate st;
  std::vector<int> open;  // lines whose subtree is still open
  int lnno = lns[k].lnno;
  for (auto [off, len] : r.at) {
    gedln l;
    l.lnno = lnno++;
    if (classify(std::string_view(r.txt).substr(off, len), l, st) != lnis::kept) continue;
    if ((l.lvl == 0) != r.lns.empty()) break;  // no longer the record it was
    for (char* c = r.txt.data() + (l.tag.data() - r.txt.data()); c != l.tag.data() + l.tag.size(); ++c)
      if (*c >= 'a' && *c <= 'z') *c = char(*c - 32);
    int idx = int(r.lns.size());
    while (!open.empty() && r.lns[size_t(open.back())].lvl >= l.lvl) {
      r.lns[size_t(open.back())].end = idx;
      open.pop_back();
    }
    open.push_back(idx);
    r.lns.push_back(l);
  }
  for (int i : open) r.lns[size_t(i)].end = int(r.lns.size());
  return 0;
}

void gedread(std::string_view raw, gedfile& f, gedlog& log) { readheld(raw, f, log); }

std::string gedopen(const std::string& path, gedfile& f, gedlog& log) {
  std::string err;
  int fd = open_regular(path, err);
  if (fd < 0) return err;
  lnsrc src;
  src.fd = fd;
  src.eof = false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    src.err = errno;
  } else if (size_t(st.st_size) > gedmaxbytes) {
    src.err = EFBIG;
  } else {
    // The start of the file, read until its character set is known.
    while (gedheadlen(src.buf) == std::string_view::npos && src.more()) {
    }
  }
  gedtext t;
  geddec dec;
  if (src.err == 0) dec = gedlndec(src.buf, t);
  if (src.err == 0 && (t.cs == gedcs::utf16le || t.cs == gedcs::utf16be)) {
    while (src.more()) {
    }
    if (src.err == 0 && src.buf.size() > gedmaxbytes) src.err = EFBIG;
    if (src.err == 0) readheld(src.buf, f, log);
  } else if (src.err == 0) {
    f.fd = std::exchange(fd, -1);
    f.name = path;
    f.size = st.st_size;
    f.mtime = st.st_mtim;
    start(std::move(dec), t, f, log);
    src.p = f.dec.skip;
    scan(f, src, log, 0, 0);
    if (src.err == 0 && src.base + src.n > gedmaxbytes) src.err = EFBIG;
  }
  if (fd >= 0) ::close(fd);
  return src.err == 0 ? std::string() : std::strerror(src.err);
}

}  // namespace kinkit

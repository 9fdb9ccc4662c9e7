#include "import/writer.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/sigclean.h"

namespace kinkit {

namespace {

constexpr char flnms[4][11] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
const char* const cfgnm = "kinkit.cfg";
const char* const cfgtx = "paf\\\n";  // the folder of the files, as the reader takes it

std::string oserr(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

bool exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

bool isdir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes the pieces next() gives ("" after the last), then makes them safe
// and closes fd.
template <class F>
std::string wrfd(int fd, const std::string& path, F next) {
  for (std::string_view b = next(); !b.empty(); b = next())
    if (!write_fd(fd, b.data(), b.size())) {
      std::string e = oserr("write", path);
      ::close(fd);
      return e;
    }
  if (::fsync(fd) != 0) {
    std::string e = oserr("write", path);
    ::close(fd);
    return e;
  }
  if (::close(fd) != 0) return oserr("write", path);
  return {};
}

// The pieces of a text written whole.
auto whole(std::string_view text) {
  return [text, done = false]() mutable { return std::exchange(done, true) ? std::string_view() : text; };
}

template <class F>
std::string wrfile(const std::string& path, F next) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return oserr("write", path);
  return wrfd(fd, path, next);
}

// Records of file k: how many, and how long.
size_t nrecs(const impdb& db, int k) {
  return k == 0 ? db.indv.size() : k == 1 ? db.fam.size() : k == 2 ? db.names.size() : db.notes.size();
}
constexpr size_t reclg[4] = {size_t(indvlg), size_t(famlg), size_t(namelg), size_t(notelg)};

// Records from..to-1 of file k as their bytes, appended to out (record 0 all zeros).
void pafbytes(const impdb& db, int k, size_t from, size_t to, std::string& out) {
  size_t at = out.size();
  out.resize(at + (to - from) * reclg[k], '\0');
  auto* b = reinterpret_cast<uint8_t*>(out.data() + at);
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
    uint8_t* r = b + (i - from) * reclg[k];
    if (k == 0) encode_indv(db.indv[i], r);
    if (k == 1) encode_fam(db.fam[i], r);
    if (k == 2) db.names[i].copy(reinterpret_cast<char*>(r) + 2, namelg - 2);
    if (k == 3) std::copy(db.notes[i].begin(), db.notes[i].end(), r);
  }
}

std::string parentof(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  size_t s = d.rfind('/');
  if (s == std::string::npos) return ".";
  return s == 0 ? "/" : d.substr(0, s);
}

std::string basenm(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  size_t s = d.rfind('/');
  return s == std::string::npos ? d : d.substr(s + 1);
}

// Makes the folders of path that do not exist yet, outermost first, as
// mkdir -p does; each one made is added to `made`.
std::string mkdirs(const std::string& path, std::vector<std::string>& made) {
  std::vector<std::string> todo;
  for (std::string p = path; !exists(p); p = parentof(p)) {
    todo.push_back(p);
    if (parentof(p) == p) break;
  }
  for (auto it = todo.rbegin(); it != todo.rend(); ++it) {
    if (::mkdir(it->c_str(), 0777) == 0)
      made.push_back(*it);
    else if (errno != EEXIST)
      return oserr("write", *it);
  }
  return {};
}

mode_t dirmode() {
  mode_t m = ::umask(0);
  ::umask(m);
  return 0777 & ~m;
}

// An absolute path without "." and ".." steps or a trailing "/".
std::filesystem::path norm(const std::string& p) {
  std::error_code ec;
  std::filesystem::path a = std::filesystem::absolute(p, ec).lexically_normal();
  return a.has_filename() ? a : a.parent_path();
}

// Names in folder dir other than the four files.
std::vector<std::string> others(const std::string& dir) {
  std::error_code ec;
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string nm = e.path().filename().string();
    bool ours = false;
    for (const char* f : flnms) ours |= nm == f;
    if (!ours) v.push_back(nm);
  }
  return v;
}

// Removes what the import made in its temporary folder (and only that).
void cleanup(const std::string& tmp, const std::string& mapnm) {
  for (const char* f : flnms) ::unlink((tmp + "/paf/" + f).c_str());
  for (const std::string& nm : others(tmp + "/paf")) {  // links to a user's files
    struct stat st;
    std::string p = tmp + "/paf/" + nm;
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) ::unlink(p.c_str());
  }
  ::rmdir((tmp + "/paf").c_str());
  ::unlink((tmp + "/" + cfgnm).c_str());
  if (!mapnm.empty()) ::unlink((tmp + "/" + mapnm).c_str());
  ::rmdir(tmp.c_str());
}

// The writer's state: an old paf/ moved aside, which a signal puts back
// when paf/ has not yet been replaced (fixed buffers, read by the handler;
// sigclean removes the temporary folders), and the test hook.
struct writer_state {
  char oldpaf[PATH_MAX] = "";
  char paf[PATH_MAX] = "";
  void (*pafwrite_at)(int step) = nullptr;  // called at each step with its number
};
writer_state writer;

void wrcopy(char* to, const std::string& from) {
  std::snprintf(to, PATH_MAX, "%s", from.c_str());
}

// Before the temporary folders go: the old paf/ back in its place.
void putback() {
  if (writer.oldpaf[0]) ::rename(writer.oldpaf, writer.paf);  // fails when the new one stands there
}

// From here until wrdone a signal removes the temporary folders.
void wrguard(const std::vector<std::string>& paths) { sigclean_guard(paths, putback); }

void wrdone() {
  sigclean_done();
  writer.oldpaf[0] = writer.paf[0] = '\0';
}

void step(int k) {
  if (writer.pafwrite_at) writer.pafwrite_at(k);
}

// Puts the folder newpaf in the place of the folder paf in one step; the old
// one is then at newpaf (or at aside, where the system cannot exchange
// folders: moved there first). Returns "" or the error.
std::string swappaf(const std::string& newpaf, const std::string& paf, const std::string& aside,
                    std::string& old) {
  if (::renameat2(AT_FDCWD, newpaf.c_str(), AT_FDCWD, paf.c_str(), RENAME_EXCHANGE) == 0) {
    old = newpaf;
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS) return oserr("write", paf);
  wrcopy(writer.paf, paf);
  wrcopy(writer.oldpaf, aside);
  if (::rename(paf.c_str(), aside.c_str()) != 0) {
    writer.oldpaf[0] = '\0';
    return oserr("write", paf);
  }
  step(100);
  if (::rename(newpaf.c_str(), paf.c_str()) != 0) {
    std::string e = oserr("write", paf);
    ::rename(aside.c_str(), paf.c_str());
    writer.oldpaf[0] = '\0';
    return e;
  }
  writer.oldpaf[0] = '\0';
  old = aside;
  return {};
}

// Removes the old paf/ folder at old: what the import did not write there
// (a user's own file, linked into the new folder before the swap) is moved
// into the new folder paf when it is not there yet.
void rmoldpaf(const std::string& old, const std::string& paf) {
  for (const std::string& nm : others(old)) {
    std::string from = old + "/" + nm, to = paf + "/" + nm;
    struct stat a, b;
    if (::lstat(to.c_str(), &b) == 0 && ::lstat(from.c_str(), &a) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev)
      ::unlink(from.c_str());
    else
      ::rename(from.c_str(), to.c_str());
  }
  for (const char* f : flnms) {
    ::unlink((old + "/" + f).c_str());
    step(200);
  }
  ::rmdir(old.c_str());
}

}  // namespace

void pafwrite_hook(void (*fn)(int step)) { writer.pafwrite_at = fn; }

void pafimages(const impdb& db, std::string img[4]) {
  for (int k = 0; k < 4; ++k) {
    img[k].clear();
    pafbytes(db, k, 0, nrecs(db, k), img[k]);
  }
}

std::string pafwrite(const impdb& db, const impout& out) {
  const std::string& dir = out.dir;
  bool indir = exists(dir);
  if (indir && !isdir(dir)) return "cannot write " + dir + ": not a folder";
  std::string cfg = dir + "/" + cfgnm, paf = dir + "/paf";
  bool oldpaf = indir && exists(paf);
  if (oldpaf && !isdir(paf)) return "cannot write " + paf + ": not a folder";
  bool olddb = indir && exists(cfg);
  for (const char* f : flnms) olddb |= oldpaf && exists(paf + "/" + f);
  if (olddb && !out.force) return dir + " already holds a database; use --force to replace it";
  std::filesystem::path mapat = out.map.empty() ? std::filesystem::path() : norm(out.map);
  if (!out.map.empty()) {
    bool dbfile = mapat == norm(cfg) || mapat == norm(paf);
    for (const char* f : flnms) dbfile |= mapat == norm(paf + "/" + f);
    if (dbfile) return "cannot write " + out.map + ": it is a file of the database";
    // The map is renamed into place last, when the database already stands:
    // what that rename cannot replace is refused before anything is written,
    // and a pipe or device is not put aside for a file.
    struct stat st;
    if (::stat(out.map.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return "cannot write " + out.map + ": " +
             (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  }
  // A map in DIR when DIR is still to be made is written into the temporary
  // folder and moves with it.
  std::string mapnm = !indir && !out.map.empty() && mapat.parent_path() == norm(dir)
                          ? mapat.filename().string()
                          : std::string();

  // The temporary folder beside DIR when DIR is new (it is renamed to DIR),
  // else inside DIR.
  std::string tmp = indir ? dir + "/.kinkit-import-XXXXXX"
                          : parentof(dir) + "/." + basenm(dir) + ".kinkit-import-XXXXXX";
  std::vector<std::string> made;  // parent folders of a new DIR made here
  std::string err = indir ? std::string() : mkdirs(parentof(dir), made);
  if (err.empty() && ::mkdtemp(tmp.data()) == nullptr) {
    err = oserr("write", indir ? dir : parentof(dir));
    tmp.clear();
  }
  std::string maptmp = !out.map.empty() && mapnm.empty() ? out.map + ".kinkit-import-XXXXXX" : "";
  if (err.empty() && !maptmp.empty()) {
    int fd = ::mkstemp(maptmp.data());
    if (fd < 0) {
      err = oserr("write", out.map);
      maptmp.clear();
    } else {
      ::close(fd);
    }
  }
  bool guarded = !tmp.empty();
  if (guarded) {
    std::vector<std::string> rm;
    for (const char* sub : {"/paf/", "/old/"}) {
      for (const char* f : flnms) rm.push_back(tmp + sub + f);
      rm.push_back(tmp + std::string(sub, 4));
    }
    // A user's own files in the old paf/ are linked into the new one.
    if (oldpaf)
      for (const std::string& nm : others(paf))
        if (rm.size() < 48) rm.insert(rm.begin(), tmp + "/paf/" + nm);
    rm.push_back(tmp + "/" + cfgnm);
    if (!mapnm.empty()) rm.push_back(tmp + "/" + mapnm);
    rm.push_back(tmp);
    rm.push_back(maptmp);
    wrguard(rm);
  }
  if (err.empty() && ::mkdir((tmp + "/paf").c_str(), 0777) != 0) err = oserr("write", tmp + "/paf");
  // Each file made a piece at a time from the records, not whole in memory.
  for (int k = 0; k < 4 && err.empty(); ++k) {
    std::string buf;
    size_t at = 0, n = nrecs(db, k), per = std::max<size_t>(1, (64 << 10) / reclg[k]);
    err = wrfile(tmp + "/paf/" + flnms[k], [&] {
      buf.clear();
      if (at < n) pafbytes(db, k, at, std::min(n, at + per), buf);
      at = std::min(n, at + per);
      return std::string_view(buf);
    });
    step(1 + k);
  }
  if (err.empty()) err = wrfile(tmp + "/" + cfgnm, whole(cfgtx));
  if (err.empty() && oldpaf)
    for (const std::string& nm : others(paf))
      ::link((paf + "/" + nm).c_str(), (tmp + "/paf/" + nm).c_str());
  step(5);
  if (err.empty() && !mapnm.empty()) {
    if (!wrfile(tmp + "/" + mapnm, whole(out.maptext)).empty()) err = oserr("write", out.map);
  } else if (err.empty() && !maptmp.empty()) {
    int fd = ::open(maptmp.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      err = oserr("write", out.map);
    } else {
      ::fchmod(fd, 0666 & dirmode());
      if (!wrfd(fd, maptmp, whole(out.maptext)).empty()) err = oserr("write", out.map);
    }
  }
  step(6);
  if (err.empty()) {
    if (!indir) {
      if (::chmod(tmp.c_str(), dirmode()) != 0 || ::rename(tmp.c_str(), dir.c_str()) != 0)
        err = oserr("write", dir);
      else
        tmp.clear();
    } else {
      // paf/ is replaced whole in one step, then kinkit.cfg: at every point
      // the database is wholly the old or wholly the new.
      std::string old;
      if (!oldpaf) {
        if (::rename((tmp + "/paf").c_str(), paf.c_str()) != 0) err = oserr("write", paf);
      } else {
        err = swappaf(tmp + "/paf", paf, tmp + "/old", old);
      }
      step(7);
      if (err.empty() && ::rename((tmp + "/" + cfgnm).c_str(), cfg.c_str()) != 0) {
        err = oserr("write", cfg);
        // The old files come back, as the old kinkit.cfg names them.
        if (!old.empty()) ::renameat2(AT_FDCWD, old.c_str(), AT_FDCWD, paf.c_str(), RENAME_EXCHANGE);
        old.clear();
      }
      step(8);
      if (!old.empty()) rmoldpaf(old, paf);
    }
  }
  if (err.empty() && !maptmp.empty()) {
    if (::rename(maptmp.c_str(), out.map.c_str()) != 0)
      err = oserr("write", out.map);
    else
      maptmp.clear();
  }
  if (!maptmp.empty()) ::unlink(maptmp.c_str());
  if (!tmp.empty()) cleanup(tmp, mapnm);
  if (guarded) wrdone();
  if (!err.empty())
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
  return err;
}

}  // namespace kinkit

#include "import/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kinkit {

namespace {

const char* const flnms[4] = {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"};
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

std::string wrfd(int fd, const std::string& path, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string e = oserr("write", path);
      ::close(fd);
      return e;
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) {
    std::string e = oserr("write", path);
    ::close(fd);
    return e;
  }
  if (::close(fd) != 0) return oserr("write", path);
  return {};
}

std::string wrfile(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return oserr("write", path);
  return wrfd(fd, path, bytes);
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

// Removes what the import made in its temporary folder (and only that).
void cleanup(const std::string& tmp, const std::string& mapnm) {
  for (const char* f : flnms) ::unlink((tmp + "/paf/" + f).c_str());
  ::rmdir((tmp + "/paf").c_str());
  ::unlink((tmp + "/" + cfgnm).c_str());
  if (!mapnm.empty()) ::unlink((tmp + "/" + mapnm).c_str());
  ::rmdir(tmp.c_str());
}

}  // namespace

void pafimages(const impdb& db, std::string img[4]) {
  img[0].assign(size_t(indvlg) * db.indv.size(), '\0');
  for (size_t i = 1; i < db.indv.size(); ++i)
    encode_indv(db.indv[i], reinterpret_cast<uint8_t*>(img[0].data()) + i * indvlg);
  img[1].assign(size_t(famlg) * db.fam.size(), '\0');
  for (size_t i = 1; i < db.fam.size(); ++i)
    encode_fam(db.fam[i], reinterpret_cast<uint8_t*>(img[1].data()) + i * famlg);
  img[2].assign(size_t(namelg) * db.names.size(), '\0');
  for (size_t i = 1; i < db.names.size(); ++i)
    db.names[i].copy(img[2].data() + i * namelg + 2, namelg - 2);
  img[3].assign(size_t(notelg) * db.notes.size(), '\0');
  for (size_t i = 1; i < db.notes.size(); ++i)
    std::copy(db.notes[i].begin(), db.notes[i].end(), img[3].begin() + long(i * notelg));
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
  std::string img[4];
  if (err.empty()) pafimages(db, img);
  if (err.empty() && ::mkdir((tmp + "/paf").c_str(), 0777) != 0) err = oserr("write", tmp + "/paf");
  for (int k = 0; k < 4 && err.empty(); ++k) err = wrfile(tmp + "/paf/" + flnms[k], img[k]);
  if (err.empty()) err = wrfile(tmp + "/" + cfgnm, cfgtx);
  std::string maptmp;
  if (err.empty() && !mapnm.empty()) {
    if (!wrfile(tmp + "/" + mapnm, out.maptext).empty()) err = oserr("write", out.map);
  } else if (err.empty() && !out.map.empty()) {
    maptmp = out.map + ".kinkit-import-XXXXXX";
    int fd = ::mkstemp(maptmp.data());
    if (fd < 0) {
      err = oserr("write", out.map);
      maptmp.clear();
    } else {
      ::fchmod(fd, 0666 & dirmode());
      if (!wrfd(fd, maptmp, out.maptext).empty()) err = oserr("write", out.map);
    }
  }
  if (err.empty()) {
    if (!indir) {
      if (::chmod(tmp.c_str(), dirmode()) != 0 || ::rename(tmp.c_str(), dir.c_str()) != 0)
        err = oserr("write", dir);
      else
        tmp.clear();
    } else {
      if (!oldpaf) {
        if (::rename((tmp + "/paf").c_str(), paf.c_str()) != 0) err = oserr("write", paf);
      } else {
        for (const char* f : flnms)
          if (err.empty() && ::rename((tmp + "/paf/" + f).c_str(), (paf + "/" + f).c_str()) != 0)
            err = oserr("write", paf + "/" + f);
      }
      if (err.empty() && ::rename((tmp + "/" + cfgnm).c_str(), cfg.c_str()) != 0)
        err = oserr("write", cfg);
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
  if (!err.empty())
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
  return err;
}

}  // namespace kinkit

/*
 * Opens, reads and writes files by descriptor while keeping a list of files that output must not
 * replace. guard_file adds a file's device, inode and tidied path to that shared list, and
 * unguard_files empties it. open_for_writing consults the list twice through guarded_why, by name
 * before the open and by identity after it, so a file is protected only if it was guarded before
 * the output is opened.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace kinkit {

namespace {

struct guarded {
  dev_t dev;
  ino_t ino;
  std::string path;
};

// The files report files may not replace.
struct fileguard {
  std::vector<guarded> files;
};
fileguard fg;

std::string lastpart(const std::string& path) {
  std::size_t s = path.find_last_of('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

// path without "." steps and doubled slashes, for comparing names.
std::string tidy(const std::string& path) {
  // A leading slash is kept, so absolute and relative names stay distinct: "./a//b" becomes "a/b".
  // A ".." step is copied unchanged.
  std::string out(!path.empty() && path[0] == '/' ? 1 : 0, '/');
  for (std::size_t i = 0; i <= path.size();) {
    std::size_t e = std::min(path.find('/', i), path.size());
    if (e > i && path.compare(i, e - i, ".") != 0) {
      if (!out.empty() && out.back() != '/') out.push_back('/');
      out.append(path, i, e - i);
    }
    i = e + 1;
  }
  return out;
}

}  // namespace

int open_regular(const std::string& path, std::string& err) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = std::strerror(errno);
    return -1;
  }
  struct stat st;
  // The type is asked of the open descriptor, not the path, so the answer holds for the very file
  // that will be read.
  if (fstat(fd, &st) != 0) {
    err = std::strerror(errno);
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? "a folder, not a regular file" : "not a regular file";
    close(fd);
    return -2;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool read_at(int fd, std::size_t at, std::size_t n, std::string& out, std::size_t to) {
  // Room for all n bytes is made first, then cut back to what arrived, so reaching the end of the
  // file early returns true with a shorter out. pread leaves the descriptor's own offset alone.
  out.resize(to + n);
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, out.data() + to + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  out.resize(to + got);
  return true;
}

void guard_file(int fd, const std::string& path) {
  struct stat st;
  if (fstat(fd, &st) == 0) fg.files.push_back({st.st_dev, st.st_ino, tidy(path)});
}

void unguard_files() { fg.files.clear(); }

bool write_fd(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

std::string guarded_why(const std::string& path, const struct stat* st) {
  // This name is refused in every folder and in any letter case, even when nothing is guarded.
  bool db = strcasecmp(lastpart(path).c_str(), "kinkit.cfg") == 0;
  std::string p = tidy(path);
  for (const guarded& g : fg.files)
    db |= g.path == p || (st && st->st_dev == g.dev && st->st_ino == g.ino);
  return db ? "it belongs to the database" : "";
}

int open_for_writing(const std::string& path, bool append, std::string& err, bool follow) {
  // Checked before the open because O_CREAT would otherwise create a missing file under a guarded
  // name.
  err = guarded_why(path, nullptr);
  if (!err.empty()) return -1;
  // Not emptied before it is known not to be guarded; a FIFO does not block.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | (follow ? 0 : O_NOFOLLOW) | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    err = errno == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    err = std::strerror(errno);
    close(fd);
    return -1;
  }
  // Identity catches a guarded file reached by another name, such as a hard link.
  err = guarded_why(path, &st);
  if (err.empty() && S_ISREG(st.st_mode)) {
    if (append ? lseek(fd, 0, SEEK_END) < 0 : ftruncate(fd, 0) != 0) err = std::strerror(errno);
    // With O_APPEND each write goes to the current end, even if another process has extended the
    // file since the seek.
    if (append && err.empty()) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
  }
  if (!err.empty()) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace kinkit

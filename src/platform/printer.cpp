#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/textfile.h"

extern char** environ;

namespace kinkit {

namespace {

struct prnjob {
  std::FILE* f = nullptr;
  std::string bytes;  // the job so far, line ends as CR LF
  int fd = -1;        // the KINKIT_PRN file; -1: the spooler
  std::string name;   // the KINKIT_PRN file's name
};

std::vector<prnjob*> jobs;
bool prn_emptied = false;  // the KINKIT_PRN file was emptied by this run
std::string closemsg;      // what the last close reported

prnjob* find(std::FILE* f) {
  for (prnjob* j : jobs)
    if (j->f == f) return j;
  return nullptr;
}

// The spooler's command: a fixed argument vector, started without a shell.
// Silent (no job number on the screen), raw (the bytes as they are).
char* const lpargv[] = {const_cast<char*>("lp"), const_cast<char*>("-s"),
                        const_cast<char*>("-o"), const_cast<char*>("raw"), nullptr};

// lp on the search path.
bool lp_found() {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  for (std::size_t b = 0; b <= p.size();) {
    std::size_t e = p.find(':', b);
    if (e == std::string::npos) e = p.size();
    std::string dir = p.substr(b, e - b);
    std::string f = (dir.empty() ? std::string(".") : dir) + "/lp";
    struct stat st;
    if (stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(f.c_str(), X_OK) == 0)
      return true;
    b = e + 1;
  }
  return false;
}

// The first line of what descriptor fd holds, from its start.
std::string first_line(int fd) {
  char buf[200];
  ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return "";
  std::string s(buf, static_cast<std::size_t>(n));
  s = s.substr(0, s.find('\n'));
  return s;
}

std::string spool(const std::string& bytes) {
  std::FILE* in = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::string msg;
  auto fail = [&](const std::string& why) { msg = "The printer did not take the report: " + why; };
  if (!in || !err) {
    fail(std::strerror(errno));
  } else if (!write_fd(fileno(in), bytes.data(), bytes.size()) || lseek(fileno(in), 0, SEEK_SET) != 0) {
    fail(std::strerror(errno));
  } else {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fileno(in), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, fileno(err), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, fileno(err), STDERR_FILENO);
    pid_t pid;
    int r = posix_spawnp(&pid, "lp", &fa, nullptr, lpargv, environ);
    posix_spawn_file_actions_destroy(&fa);
    if (r != 0) {
      fail(std::string("lp: ") + std::strerror(r));
    } else {
      int ws = 0;
      while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) {
        std::string why = first_line(fileno(err));
        if (why.empty())
          why = WIFEXITED(ws) ? "lp ended with status " + std::to_string(WEXITSTATUS(ws))
                              : "lp was ended by signal " + std::to_string(WTERMSIG(ws));
        fail(why);
      }
    }
  }
  if (in) std::fclose(in);
  if (err) std::fclose(err);
  return msg;
}

// What happens to the bytes of a finished job.
std::string deliver(prnjob* j) {
  if (j->bytes.empty()) return "";
  std::string msg;
  if (j->fd >= 0) {
    if (!write_fd(j->fd, j->bytes.data(), j->bytes.size()))
      msg = "The printer file " + j->name + " could not be written: " + std::strerror(errno);
  } else {
    msg = spool(j->bytes);
  }
  j->bytes.clear();
  return msg;
}

bool job_put(void* ctx, const char* p, std::size_t n) {
  static_cast<prnjob*>(ctx)->bytes.append(p, n);
  return true;
}

int job_done(void* ctx) {
  auto* j = static_cast<prnjob*>(ctx);
  closemsg = deliver(j);
  if (j->fd >= 0) close(j->fd);
  std::erase(jobs, j);
  delete j;
  return closemsg.empty() ? 0 : -1;
}

}  // namespace

std::FILE* prn_open(std::string& err) {
  auto* j = new prnjob;
  const char* file = std::getenv("KINKIT_PRN");
  if (file && *file) {
    j->name = file;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (prn_emptied ? O_APPEND : O_TRUNC);
    j->fd = open(file, flags, 0666);
    if (j->fd < 0) {
      err = "Cannot open the printer file " + j->name + ": " + std::strerror(errno);
      delete j;
      return nullptr;
    }
    prn_emptied = true;
  } else if (!lp_found()) {
    err = std::string("Cannot open the printer: lp: ") + std::strerror(ENOENT);
    delete j;
    return nullptr;
  }
  text_sink s;
  s.ctx = j;
  s.put = job_put;
  s.done = job_done;
  j->f = text_stream(s);
  if (!j->f) {
    err = std::string("Cannot open the printer: ") + std::strerror(errno);
    if (j->fd >= 0) close(j->fd);
    delete j;
    return nullptr;
  }
  jobs.push_back(j);
  return j->f;
}

std::string prn_endjob(std::FILE* f) {
  prnjob* j = find(f);
  if (!j) return "";
  std::fflush(f);
  return deliver(j);
}

std::string prn_close(std::FILE* f) {
  if (!find(f)) return "";
  closemsg.clear();
  std::fclose(f);
  return closemsg;
}

bool is_prn(std::FILE* f) { return find(f) != nullptr; }

}  // namespace kinkit

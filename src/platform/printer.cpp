#include "platform/printer.h"

#include <fcntl.h>
#include <strings.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/pdf.h"
#include "platform/text.h"
#include "platform/textfile.h"

extern char** environ;

namespace kinkit {

namespace {

// Where a job goes.
enum class prnto {
  rawfile,  // the KINKIT_PRN file: the bytes as they are, appended
  pdffile,  // a PDF file (KINKIT_PRN or a disk file ending in .pdf): every
            // job since the file was emptied, drawn again as PDF pages
  spooler,  // lp: PDF pages, or the bytes with KINKIT_PRINTER=raw
};

}  // namespace

struct prnjob {
  std::FILE* f = nullptr;
  std::string bytes;  // the job so far, line ends as CR LF
  prnto to = prnto::spooler;
  int fd = -1;         // the raw KINKIT_PRN file
  std::string name;    // the KINKIT_PRN file's or the disk file's name
  std::string* pages = nullptr;  // a PDF file's jobs so far
  std::string own;     // the jobs of a PDF disk file
  bool* charted = nullptr;       // a PDF file holds a chart, and only it
  bool owncharted = false;
};

namespace {

printer_state prnst;   // the module's one state object

prnjob* find(std::FILE* f) {
  for (prnjob* j : prnst.jobs)
    if (j->f == f) return j;
  return nullptr;
}

// The job's name in the print queue: the report's heading, the line that
// begins with its first form feed (a control string may hold the byte 12
// too), as UTF-8 without control bytes; else "kinkit".
std::string job_title(const std::string& bytes) {
  std::size_t ff = bytes.find("\n\f");
  std::size_t b = bytes.rfind('\f', 0) == 0 ? 1 : ff == std::string::npos ? ff : ff + 2;
  std::string t;
  if (b != std::string::npos)
    for (std::size_t i = b; i < bytes.size() && bytes[i] != '\n'; ++i)
      if (static_cast<unsigned char>(bytes[i]) >= 0x20 && bytes[i] != 0x7f) t += bytes[i];
  t = display_text(t);
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  return t.empty() ? "kinkit" : std::string(text_cut(t, 80));
}

bool raw_printer() {
  const char* r = std::getenv("KINKIT_PRINTER");
  return r && std::strcmp(r, "raw") == 0;
}

bool ends_pdf(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0;
}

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

// A job the spooler did not take, in a new file kinkit-N.ext of the current
// directory: its name, or empty (errno set).
std::string keep(const std::string& data, const char* ext) { return keep_new(data, "kinkit", ext, true); }

// The first line of what descriptor fd holds, from its start.
std::string first_line(int fd) {
  char buf[200];
  ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return "";
  std::string s(buf, static_cast<std::size_t>(n));
  s = s.substr(0, s.find('\n'));
  return s;
}

// Hands data to lp on its standard input, started without a shell with a
// fixed argument vector: the job named by title, raw: the bytes as they
// are. Its output is kept (job is the request id it names). Empty, or why
// lp did not take it.
std::string spool(const std::string& data, const std::string& title, bool raw, std::string& job) {
  std::vector<char*> argv;
  for (const char* a : {"lp", "-t"}) argv.push_back(const_cast<char*>(a));
  argv.push_back(const_cast<char*>(title.c_str()));
  if (raw)
    for (const char* a : {"-o", "raw"}) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  std::FILE* in = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::string msg;
  if (!in || !err) {
    msg = std::strerror(errno);
  } else if (!write_fd(fileno(in), data.data(), data.size()) || lseek(fileno(in), 0, SEEK_SET) != 0) {
    msg = std::strerror(errno);
  } else {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fileno(in), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, fileno(err), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&fa, fileno(err), STDERR_FILENO);
    pid_t pid;
    int r = lp_found() ? posix_spawnp(&pid, "lp", &fa, nullptr, argv.data(), environ) : ENOENT;
    posix_spawn_file_actions_destroy(&fa);
    if (r == ENOENT) {
      msg = "lp was not found";
    } else if (r != 0) {
      msg = std::string("lp: ") + std::strerror(r);
    } else {
      int ws = 0;
      while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) {
        std::string why = first_line(fileno(err));
        if (why.empty())
          why = WIFEXITED(ws) ? "lp ended with status " + std::to_string(WEXITSTATUS(ws))
                              : "lp was ended by signal " + std::to_string(WTERMSIG(ws));
        msg = why;
      } else {
        std::string said = first_line(fileno(err));
        const std::string rq = "request id is ";
        if (said.rfind(rq, 0) == 0) job = said.substr(rq.size(), said.find(' ', rq.size()) - rq.size());
      }
    }
  }
  if (in) std::fclose(in);
  if (err) std::fclose(err);
  return msg;
}

// The spooler takes a job: PDF pages, or the raw bytes. A job it does not
// take is kept in the current directory.
std::string print_job(const std::string& bytes) {
  bool raw = raw_printer();
  std::string pdf;
  if (!raw) {
    std::string why = make_pdf(bytes, print_paper(), pdf);
    if (!why.empty()) return why;
  }
  const std::string& data = raw ? bytes : pdf;
  std::string job;
  std::string why = spool(data, job_title(bytes), raw, job);
  if (why.empty()) {
    prnst.taken = job.empty() ? "Report sent to the printer" : "Report sent to the printer as job " + job;
    return "";
  }
  if (why.back() == '.') why.pop_back();
  std::string kept = keep(data, raw ? "prn" : "pdf");
  if (kept.empty())
    return "The printer did not take the report (" + why + ") and it could not be kept: " +
           std::strerror(errno);
  if (why == "lp was not found") return why + ": the report is kept in " + kept;
  return "The printer did not take the report (" + why + "): it is kept in " + kept;
}

// What happens to the bytes of a finished job.
std::string deliver(prnjob* j) {
  prnst.taken.clear();
  if (j->bytes.empty()) return "";
  std::string msg;
  switch (j->to) {
    case prnto::rawfile:
      prnst.taken = "Report written to " + j->name;
      if (!write_fd(j->fd, j->bytes.data(), j->bytes.size()))
        msg = "The printer file " + j->name + " could not be written: " + std::strerror(errno);
      break;
    case prnto::pdffile:
      if (*j->charted) {
        // The file is the chart's: the report goes beside it, not over it.
        std::string pdf;
        msg = make_pdf(j->bytes, print_paper(), pdf);
        if (!msg.empty()) break;
        std::string kept = keep(pdf, "pdf");
        msg = kept.empty() ? j->name + " holds a chart, and the report could not be kept: " +
                                 std::strerror(errno)
                           : j->name + " holds a chart: the report is kept in " + kept;
        break;
      }
      *j->pages += j->bytes;
      prnst.taken = "Report written to " + j->name;
      msg = write_pdf(*j->pages, j->name);
      break;
    case prnto::spooler:
      msg = print_job(j->bytes);
      break;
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
  prnst.closemsg = deliver(j);
  if (j->fd >= 0) close(j->fd);
  std::erase(prnst.jobs, j);
  delete j;
  return prnst.closemsg.empty() ? 0 : -1;
}

// The stream of job j, or nullptr with why in err (j is then gone).
std::FILE* job_stream(prnjob* j, std::string& err) {
  text_sink s;
  s.ctx = j;
  s.put = job_put;
  s.done = job_done;
  j->f = text_stream(s);
  if (!j->f) {
    err = std::strerror(errno);
    if (j->fd >= 0) close(j->fd);
    delete j;
    return nullptr;
  }
  prnst.jobs.push_back(j);
  return j->f;
}

// A PDF file can be written (emptied when empty is set): empty, or why not.
std::string pdf_writable(const std::string& name, bool empty) {
  std::string why = pdf_unavailable();
  if (!why.empty()) return why;
  int fd = open_for_writing(name, !empty, why);
  if (fd >= 0) close(fd);
  return why;
}

}  // namespace

std::string keep_new(const std::string& data, const std::string& stem, const char* ext, bool numbered) {
  for (int n = numbered ? 1 : 0; n < 100000; ++n) {
    if (n == 1 && !numbered) continue;   // stem.ext, then stem-2.ext
    std::string nm = stem;
    if (n != 0) nm.append("-").append(std::to_string(n));
    nm.append(".").append(ext);
    int fd = open(nm.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    bool ok = write_fd(fd, data.data(), data.size());
    int e = errno;
    if (close(fd) != 0) ok = false;
    if (!ok) {
      unlink(nm.c_str());
      errno = e;
      return "";
    }
    return nm;
  }
  errno = EEXIST;
  return "";
}

bool prn_pdfdoc(std::FILE* f, const std::string& pdf, const std::string& title, std::string& msg) {
  msg.clear();
  prnjob* j = find(f);
  if (!j) return false;
  std::fflush(f);
  msg = deliver(j);
  std::string why;
  switch (j->to) {
    case prnto::rawfile:
      return false;
    case prnto::spooler: {
      if (raw_printer()) return false;
      std::string job;
      why = spool(pdf, title, false, job);
      if (why.empty()) {
        prnst.taken = job.empty() ? "Chart sent to the printer" : "Chart sent to the printer as job " + job;
        return true;
      }
      if (why.back() == '.') why.pop_back();
      std::string kept = keep(pdf, "pdf");
      if (kept.empty())
        why = "The printer did not take the chart (" + why + ") and it could not be kept: " +
              std::strerror(errno);
      else if (why == "lp was not found")
        why += ": the chart is kept in " + kept;
      else
        why = "The printer did not take the chart (" + why + "): it is kept in " + kept;
      break;
    }
    case prnto::pdffile: {
      if (!j->pages->empty() || *j->charted) return false;
      int fd = open_for_writing(j->name, false, why);
      if (fd >= 0) {
        bool ok = write_fd(fd, pdf.data(), pdf.size());
        int e = errno;
        if (close(fd) != 0 && ok) {
          ok = false;
          e = errno;
        }
        if (ok) {
          *j->charted = true;
          prnst.taken = "Chart written to " + j->name;
          return true;
        }
        unlink(j->name.c_str());
        why = std::strerror(e);
      }
      why = "The chart could not be written to " + j->name + ": " + why;
      break;
    }
  }
  msg = msg.empty() ? why : msg + "; " + why;
  return true;
}

std::FILE* prn_open(std::string& err) {
  auto* j = new prnjob;
  const char* file = std::getenv("KINKIT_PRN");
  std::string why;
  if (file && *file) {
    j->name = file;
    if (ends_pdf(j->name)) {
      j->to = prnto::pdffile;
      j->pages = &prnst.prn_pages;
      j->charted = &prnst.prn_charted;
      if (!prnst.prn_emptied) {
        prnst.prn_pages.clear();
        prnst.prn_charted = false;
      }
      why = pdf_writable(j->name, !prnst.prn_emptied);
    } else {
      j->to = prnto::rawfile;
      j->fd = open_for_writing(file, prnst.prn_emptied, why, true);  // may name a device through a link
    }
    if (!why.empty()) {
      err = "Cannot open the printer file " + j->name + ": " + why;
      delete j;
      return nullptr;
    }
    prnst.prn_emptied = true;
  } else if (!raw_printer() && !(why = pdf_unavailable()).empty()) {
    err = "Cannot open the printer: " + why;
    delete j;
    return nullptr;
  }
  std::FILE* f = job_stream(j, why);
  if (!f) err = "Cannot open the printer: " + why;
  return f;
}

std::FILE* prn_pdffile(const std::string& path, std::string& err) {
  err = pdf_writable(path, true);
  if (!err.empty()) return nullptr;
  auto* j = new prnjob;
  j->to = prnto::pdffile;
  j->name = path;
  j->pages = &j->own;
  j->charted = &j->owncharted;
  return job_stream(j, err);
}

std::string prn_endjob(std::FILE* f) {
  prnjob* j = find(f);
  if (!j) return "";
  std::fflush(f);
  return deliver(j);
}

std::string prn_close(std::FILE* f) {
  if (!find(f)) return "";
  prnst.closemsg.clear();
  std::fclose(f);
  return prnst.closemsg;
}

bool is_prn(std::FILE* f) { return find(f) != nullptr; }

std::string prn_taken() { return prnst.taken; }

printer_state& prnstate() { return prnst; }

}  // namespace kinkit

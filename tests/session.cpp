/*
 * Sets up and runs sessions of the program under test, either inside the test process on a memory
 * console or as a child process with its streams tied to files. Both process runners write the
 * typed input to a file, hand it to one fork-and-exec helper, wait for the child to end and only
 * then read its output back. The scoped types save a piece of process-wide state on construction
 * and put it back on destruction, so nested ones must unwind in reverse order.
 */
#include "session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "pafbuild.h"
#include "platform/platform.h"
#include "platform/diagnostics.h"
#include "dialogue/prompts.h"
#include "reports/paging.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

void start_dialogue(const std::string& input) {
  console_use_memory();
  input_use_string(input);
  izchclss();
  tokens.ntk = -1;
  tokens.itk = 0;
  diag.showinp = diag.showmen = diag.showdup = diag.showqz = diag.showwdf = 0;
  dspnote("");
  reset_output();
}

std::string make_temp_dir() {
  // mkdtemp replaces the six X characters in place, so it needs this writable string, which then
  // holds the real path.
  std::string tmpl = (std::filesystem::temp_directory_path() / "kinkit-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

void make_empty_database(const std::string& dir) {
  std::filesystem::create_directories(dir + "/paf");
  std::ofstream(dir + "/kinkit.cfg") << "paf\\\n";
  // Opening each stream creates the file at zero length, and also empties one that already exists
  // in dir.
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"})
    std::ofstream(dir + "/paf/" + f);
}

std::string command_output(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

scoped_env::scoped_env(const char* n, const char* value) : name(n) {
  const char* v = std::getenv(n);
  // An unset variable and one set to an empty string are restored differently, so had records
  // which it was. The value is copied before setenv can invalidate v.
  had = v != nullptr;
  if (had) old = v;
  if (value)
    setenv(n, value, 1);
  else
    unsetenv(n);
}

scoped_env::~scoped_env() {
  if (had)
    setenv(name.c_str(), old.c_str(), 1);
  else
    unsetenv(name.c_str());
}

scoped_cwd::scoped_cwd(const std::string& dir) : old(std::filesystem::current_path().string()) {
  if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir " + dir + " failed");
}

scoped_cwd::~scoped_cwd() {
  // A destructor must not throw, and going on in the wrong folder would mislead later tests.
  if (chdir(old.c_str()) != 0) std::abort();
}

namespace {

// The program run in cwd with args: standard input from in, standard output
// to out, standard error to err (unless empty), KINKIT_NOPAUSE=1 and env.
// Returns the exit status, or 128 + the signal that ended it.
int spawn(const std::string& cwd, const std::vector<std::string>& args, const std::string& in,
          const std::string& out, const std::string& err, const std::vector<std::string>& env) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The files are opened before chdir, so relative paths are resolved against the caller's
    // folder, not cwd.
    int i = open(in.c_str(), O_RDONLY);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = err.empty() ? STDERR_FILENO : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Status 126 means the set-up failed, 127 below that execv did. _exit skips the exit handlers
    // and stdio buffers inherited from the parent.
    if (i < 0 || o < 0 || e < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(i, STDIN_FILENO);
    dup2(o, STDOUT_FILENO);
    dup2(e, STDERR_FILENO);
    setenv("KINKIT_NOPAUSE", "1", 1);
    // putenv keeps the pointer itself, and env outlives the execv. Coming after setenv, an entry
    // here can override KINKIT_NOPAUSE.
    for (const std::string& v : env) putenv(const_cast<char*>(v.c_str()));
    std::vector<char*> argv{const_cast<char*>(KINKIT_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KINKIT_BIN, argv.data());
    _exit(127);
  }
  int ws = 0;
  // A signal can interrupt the wait, which is then simply resumed.
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  // A child ended by SIGTERM (15) gives 143.
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

}  // namespace

session_result run_kinkit(const std::string& input, const std::string& dir,
                          const std::vector<std::string>& env) {
  std::string where = dir;
  if (where.empty()) {
    where = make_temp_dir();
    make_empty_database(where);
  }
  std::string inpath = where + "/session.in", outpath = where + "/session.out";
  pafbuild::writefile(inpath, input);
  session_result r;
  r.status = spawn(where, {}, inpath, outpath, "", env);
  r.out = pafbuild::readfile(outpath);
  // Only a folder made here is removed, after the output was read; a caller's dir keeps session.in
  // and session.out.
  if (dir.empty()) std::filesystem::remove_all(where);
  return r;
}

session_result run_kinkit_args(const std::string& cwd, const std::vector<std::string>& args,
                               const std::string& input) {
  pafbuild::tmpdir io;
  const std::string in = io.path + "/in", out = io.path + "/out", err = io.path + "/err";
  pafbuild::writefile(in, input);
  session_result r;
  // Nothing is created in cwd, which must already exist: otherwise the child's chdir fails and
  // status is 126.
  r.status = spawn(cwd, args, in, out, err, {});
  r.out = pafbuild::readfile(out);
  r.err = pafbuild::readfile(err);
  return r;
}

}  // namespace kinkit

#include "session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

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
  ntk = -1;
  itk = 0;
  showinp = showmen = showdup = showqz = showwdf = 0;
  dspnote("");
  reset_output();
}

std::string make_temp_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kinkit-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  return tmpl;
}

void make_empty_database(const std::string& dir) {
  std::filesystem::create_directories(dir + "/paf");
  std::ofstream(dir + "/kinkit.cfg") << "paf\\\n";
  for (const char* f : {"indiv2.dat", "marr2.dat", "name2.dat", "notes2.dat"})
    std::ofstream(dir + "/paf/" + f);
}

scoped_env::scoped_env(const char* n, const char* value) : name(n) {
  const char* v = std::getenv(n);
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
  if (chdir(old.c_str()) != 0) std::abort();
}

session_result run_kinkit(const std::string& input, const std::string& dir,
                          const std::vector<std::string>& env) {
  std::string where = dir;
  if (where.empty()) {
    where = make_temp_dir();
    make_empty_database(where);
  }
  std::string inpath = where + "/session.in", outpath = where + "/session.out";
  std::ofstream(inpath, std::ios::binary) << input;

  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int in = open(inpath.c_str(), O_RDONLY);
    int out = open(outpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(where.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    setenv("KINKIT_NOPAUSE", "1", 1);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    execl(KINKIT_BIN, KINKIT_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  int ws = 0;
  while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
  }
  session_result r;
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  std::ifstream f(outpath, std::ios::binary);
  r.out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (dir.empty()) std::filesystem::remove_all(where);
  return r;
}

}  // namespace kinkit

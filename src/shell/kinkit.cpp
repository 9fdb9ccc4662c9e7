#include "shell/kinkit.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "database/database.h"
#include "graph/arena.h"
#include "platform/platform.h"
#include "dialogue/run_parameters.h"
#include "reports/destination.h"
#include "reports/lists.h"
#include "reports/paging.h"
#include "dialogue/prompts.h"
#include "picklists/picklist.h"
#include "shell/command_line.h"
#include "shell/tasks.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

int clock_seed(int64_t seconds) {
  int16_t t = static_cast<int16_t>(seconds & 0xffff);
  return t % 997;
}

namespace {

// The arena is full: its message, then the abnormal stop (status 3).
[[noreturn]] void arnstop(const arnfull& e) {
  std::printf("Out of memory: the relatives need more than %zu bytes\n", e.mx);
  abnormal_stop();
}

// At the end of the program the last printer job is taken and the last file
// written whole; no question follows, so a failure is written at once.
void clsatstop() {
  const std::string why = closeotfp(output);
  if (!why.empty()) std::printf("%s\n", why.c_str());
}

// Runs task tskx of the task table; another number is not a valid task.
void runtsk(int16_t tskx) {
  if (tskx == 0) return;
  const tsktyp* t = std::find_if(std::begin(tasks), std::end(tasks),
                                 [tskx](const tsktyp& k) { return k.n == tskx; });
  if (t != std::end(tasks)) {
    t->run();
    return;
  }
  gotoxy(5, 21);
  cprintf("%d is not a valid task\n", tskx);
  tokens.itk = static_cast<int16_t>(tokens.ntk + 1);
}

}  // namespace

int16_t dotask() {
  int16_t tskx = getpms();
  // The menu read no line because the input has ended: end as task 0 does.
  // A word still pending is reported first, as at any other time.
  if (tskx == -99 && input_ended() && tokens.itk >= tokens.ntk) tskx = 0;
  try {
    runtsk(tskx);
  } catch (const pbnomem& e) {
    // A game's pick list ran out of memory: its message, then the abnormal stop.
    std::printf("%s\n", e.what());
    abnormal_stop();
  } catch (const arnfull& e) {
    arnstop(e);
  }
  pause_seconds(1);
  return tskx;
}

ldsink ldconsole() {
  ldsink s;
  s.line = [](ldln k, std::string_view ln) {
    std::fwrite(ln.data(), 1, ln.size(), stdout);
    if (k == ldln::end) std::fflush(stdout);
  };
  s.entry = [](const reltyp* r) { dsprel(r); };
  return s;
}

void rdmsg(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); }

void paferr(const paf_error& e) {
  const std::string out = e.what();
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (!e.err.empty()) {
    // A text without its line end: where both streams reach one file or
    // terminal, the reason begins a line of its own.
    struct stat o, r;
    const bool same = !out.empty() && out.back() != '\n' && fstat(1, &o) == 0 && fstat(2, &r) == 0 &&
                      o.st_dev == r.st_dev && o.st_ino == r.st_ino;
    std::fflush(stdout);
    std::fprintf(stderr, "%skinkit: %s\n", same ? "\n" : "", e.err.c_str());
  }
  stop(e.status);
}

int kinkit_main(int argc, char** argv) {
  const cmdltyp cmdl = rdargs(argc, argv, stdout, stderr);
  if (cmdl.status >= 0) stop(cmdl.status);
  paf.msg = rdmsg;
  graph.sink = ldconsole();
  try {
    if (cmdl.mode) {
      opnpaf();
      int st = 0;
      try {
        st = runcmd(cmdl, stdout, stderr);
      } catch (const arnfull& e) {
        arnstop(e);
      }
      stop(st);
    }
    seed_random(startup_seed(clock_seed(now_seconds())));
    console_open();
    output.otfp = stdout;  // the console gives standard output a stream of its own
    on_stop(clsatstop);
    textmode(2);
    opnpaf();
    izchclss();
    while (dotask() != 0) {
    }
  } catch (const paf_error& e) {
    paferr(e);
  }
  stop(0);
}

}  // namespace kinkit

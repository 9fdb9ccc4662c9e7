#include "shell/kinkit.h"

#include <sys/stat.h>

#include <cstdio>

#include "database/database.h"
#include "graph/arena.h"
#include "platform/platform.h"
#include "dialogue/run_parameters.h"
#include "reports/lists.h"
#include "reports/paging.h"
#include "reports/relation.h"
#include "dialogue/prompts.h"
#include "picklists/picklist.h"
#include "shell/command_line.h"
#include "shell/switches.h"
#include "shell/tasks.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

int16_t tskx = 0;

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

// Runs the task chosen at the menu (tskx).
void runtsk() {
  switch (tskx) {
    case 0:
      break;
    case 1:
      dspwks();
      break;
    case 2:
      dspdnds();
      break;
    case 3:
      aphlsrls();
      break;
    case 4:
      quiz();
      break;
    case 5:
      wdfnd();
      break;
    case 6:
      dsprshp();
      break;
    case 7:
      dspancs();
      break;
    case 8:
      drwchrt();
      break;
    case 9:
      getprsp();
      break;
    case 10:
      syspms();
      break;
    case 11:
      dumprls();
      break;
    default:
      gotoxy(5, 21);
      cprintf("%d is not a valid task\n", tskx);
      tokens.itk = static_cast<int16_t>(tokens.ntk + 1);
      break;
  }
}

}  // namespace

int16_t dotask() {
  tskx = getpms();
  // The menu read no line because the input has ended: end as task 0 does.
  // A word still pending is reported first, as at any other time.
  if (tskx == -99 && input_ended() && tokens.itk >= tokens.ntk) tskx = 0;
  try {
    runtsk();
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
  if (int st = rdargs(argc, argv, stdout, stderr); st >= 0) stop(st);
  paf.msg = rdmsg;
  graph.sink = ldconsole();
  try {
    if (cmdl.mode) {
      opnpaf();
      int st = 0;
      try {
        st = runcmd(stdout, stderr);
      } catch (const arnfull& e) {
        arnstop(e);
      }
      stop(st);
    }
    seed_random(startup_seed(clock_seed(now_seconds())));
    console_open();
    otfp = stdout;  // the console gives standard output a stream of its own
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

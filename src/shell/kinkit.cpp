#include "shell/kinkit.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "database/database.h"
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
  itk = static_cast<int16_t>(ntk + 1);
}

}  // namespace

int16_t dotask() {
  int16_t tskx = getpms();
  // The menu read no line because the input has ended: end as task 0 does.
  // A word still pending is reported first, as at any other time.
  if (tskx == -99 && input_ended() && itk >= ntk) tskx = 0;
  try {
    runtsk(tskx);
  } catch (const pbnomem& e) {
    // A game's pick list ran out of memory: its message, then the abnormal stop.
    std::printf("%s\n", e.what());
    abnormal_stop();
  }
  pause_seconds(1);
  return tskx;
}

int kinkit_main(int argc, char** argv) {
  const cmdltyp cmdl = rdargs(argc, argv, stdout, stderr);
  if (cmdl.status >= 0) stop(cmdl.status);
  if (cmdl.mode) {
    opnpaf();
    stop(runcmd(cmdl, stdout, stderr));
  }
  seed_random(startup_seed(clock_seed(now_seconds())));
  console_open();
  output.otfp = stdout;  // the console gives standard output a stream of its own
  on_stop(clsatstop);
  ldentry = dsprel;
  textmode(2);
  opnpaf();
  izchclss();
  while (dotask() != 0) {
  }
  stop(0);
}

}  // namespace kinkit

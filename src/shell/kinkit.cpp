#include "shell/kinkit.h"

#include <cstdio>

#include "database/database.h"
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
      itk = static_cast<int16_t>(ntk + 1);
      break;
  }
}

}  // namespace

int16_t dotask() {
  tskx = getpms();
  // The menu read no line because the input has ended: end as task 0 does.
  // A word still pending is reported first, as at any other time.
  if (tskx == -99 && input_ended() && itk >= ntk) tskx = 0;
  try {
    runtsk();
  } catch (const pbnomem& e) {
    // A game's pick list ran out of memory: its message, then the abnormal stop.
    std::printf("%s\n", e.what());
    abnormal_stop();
  }
  pause_seconds(1);
  return tskx;
}

int kinkit_main(int argc, char** argv) {
  if (int st = rdargs(argc, argv, stdout, stderr); st >= 0) stop(st);
  if (cmdl.mode) {
    opnpaf();
    stop(runcmd(stdout, stderr));
  }
  seed_random(startup_seed(clock_seed(now_seconds())));
  console_open();
  otfp = stdout;  // the console gives standard output a stream of its own
  ldentry = dsprel;
  textmode(2);
  opnpaf();
  izchclss();
  while (dotask() != 0) {
  }
  stop(0);
}

}  // namespace kinkit

/*
 * Keeps the paths in static storage, so the handler needs no allocation. sigclean_guard fills the
 * table before it installs the handler; sigclean_done restores the saved handlers before it
 * empties the table.
 */
#include "platform/sigclean.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace kinkit {

namespace {

// The paths in fixed buffers, read by the handler, and the handlers before.
struct sigclean_state {
  char paths[64][PATH_MAX];
  int n = 0;
  void (*first)() = nullptr;
  struct sigaction prev[3];
};
sigclean_state sigclean;
const int cleansigs[3] = {SIGINT, SIGTERM, SIGHUP};

// The signal raised at the end stays blocked until this handler returns; its default action then
// ends the program.
void onsignal(int sig) {
  if (sigclean.first) sigclean.first();
  // A folder must be listed after its files, since rmdir removes only an empty one.
  for (int k = 0; k < sigclean.n; ++k)
    if (::unlink(sigclean.paths[k]) != 0) ::rmdir(sigclean.paths[k]);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void sigclean_guard(const std::vector<std::string>& paths, void (*first)()) {
  sigclean.n = 0;
  for (const std::string& p : paths)
    if (!p.empty() && sigclean.n < 64) std::snprintf(sigclean.paths[sigclean.n++], PATH_MAX, "%s", p.c_str());
  sigclean.first = first;
  struct sigaction sa {};
  sa.sa_handler = onsignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : cleansigs) sigaddset(&sa.sa_mask, sig);
  for (int k = 0; k < 3; ++k) ::sigaction(cleansigs[k], &sa, &sigclean.prev[k]);
}

void sigclean_done() {
  for (int k = 0; k < 3; ++k) ::sigaction(cleansigs[k], &sigclean.prev[k], nullptr);
  sigclean.n = 0;
  sigclean.first = nullptr;
}

}  // namespace kinkit

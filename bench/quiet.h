// Standard output of a bench: the program's own lines silenced while timed,
// the bench's report lines shown at once.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace bench {

inline int quiet = -1;
// Standard output to /dev/null until unhush.
inline void hush() {
  std::fflush(stdout);
  quiet = dup(1);
  int dn = open("/dev/null", O_WRONLY);
  dup2(dn, 1);
  close(dn);
}
inline void unhush() {
  std::fflush(stdout);
  dup2(quiet, 1);
  close(quiet);
}

// A report line, shown at once whatever the buffering of standard output.
[[gnu::format(printf, 1, 2)]] inline void say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vprintf(fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

}  // namespace bench

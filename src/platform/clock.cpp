#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace kinkit {

namespace {

// The clock's settings for tests, and what it was asked.
struct clock_state {
  int64_t fixed_clock = -1;  // clock_set: the time to report, or -1
  int64_t asked = 0;         // seconds of pause asked for, skipped ones too
};
clock_state clk;

}  // namespace

void clock_set(int64_t seconds) { clk.fixed_clock = seconds < 0 ? -1 : seconds; }

int64_t now_seconds() {
  return clk.fixed_clock >= 0 ? clk.fixed_clock : static_cast<int64_t>(std::time(nullptr));
}

std::string local_datetime() {
  std::tm tmv{};
  if (clk.fixed_clock >= 0) {
    const std::time_t t = static_cast<std::time_t>(clk.fixed_clock);
    gmtime_r(&t, &tmv);
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &tmv);
  }
  char buf[64];
  std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tmv);
  return buf;
}

int64_t pauses_asked() { return clk.asked; }

void pause_seconds(int n) {
  if (n > 0) clk.asked += n;
  const char* np = std::getenv("KINKIT_NOPAUSE");
  if (np && std::strcmp(np, "1") == 0) return;
  if (n <= 0) return;
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(n));
}

}  // namespace kinkit

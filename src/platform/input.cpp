// Input: lines and single keys from one stream (standard input, or a text
// for tests), in order. On a terminal a key is read in raw mode, and the
// terminal modes are put back after every key and on every way out.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/text.h"
#include "platform/tty.h"

namespace kinkit {

namespace {

// The input stream and the terminal modes that reading a key changes.
struct input_state {
  std::string inbuf;  // bytes read and not yet taken
  std::size_t inpos = 0;
  bool from_text = false;  // tests: inbuf is the whole input
  bool no_more = false;    // the stream has no more bytes
  bool ended = false;      // read_line has reported the end

  int tty_state = -1;  // standard input is a terminal: -1 not yet asked
  termios saved_modes{};
  volatile std::sig_atomic_t modes_saved = 0;
  volatile std::sig_atomic_t raw_on = 0;
  termios raw_modes{};
  // Set while the console's terminal back end draws on standard output
  // (colours to reset when a signal ends the program).
  volatile std::sig_atomic_t drawing = 0;
};
input_state input;

bool pending() { return input.inpos < input.inbuf.size(); }

bool on_tty() { return !input.from_text && stdin_is_tty(); }

void raw_enter() {
  if (!input.modes_saved) {
    if (tcgetattr(STDIN_FILENO, &input.saved_modes) != 0) return;
    input.modes_saved = 1;
  }
  input.raw_modes = input.saved_modes;
  input.raw_modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  input.raw_modes.c_iflag &= static_cast<tcflag_t>(~ICRNL);
  input.raw_modes.c_cc[VMIN] = 1;
  input.raw_modes.c_cc[VTIME] = 0;
  input.raw_on = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &input.raw_modes);
}

void raw_leave() {
  if (!input.raw_on) return;
  input.raw_on = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &input.saved_modes);
}

// Reads what standard input has into inbuf; false when nothing more comes.
bool fill() {
  if (input.from_text || input.no_more) return false;
  std::fflush(stdout);
  if (input.inpos > 0) {
    input.inbuf.erase(0, input.inpos);
    input.inpos = 0;
  }
  char chunk[4096];
  for (;;) {
    ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n > 0) {
      std::size_t from = input.inbuf.size();
      input.inbuf.append(chunk, static_cast<std::size_t>(n));
      // Enter in raw mode gives CR; lines end with a newline as in cooked mode.
      if (input.raw_on)
        for (std::size_t i = from; i < input.inbuf.size(); ++i)
          if (input.inbuf[i] == '\r') input.inbuf[i] = '\n';
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    input.no_more = true;
    return false;
  }
}

// Reads a key into inbuf when one is waiting (or waits for one): true when
// a key or the end of input is there.
bool key_ready(bool wait) {
  if (pending() || input.no_more || input.from_text) return true;
  std::fflush(stdout);
  bool tty = on_tty();
  if (tty) raw_enter();
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r;
  do {
    r = poll(&p, 1, wait ? -1 : 0);
  } while (r < 0 && errno == EINTR);
  bool ready = r != 0;
  if (ready) fill();  // a pipe at its end reads nothing: that counts too
  if (tty) raw_leave();
  return ready;
}

void on_signal(int sig) {
  tty_restore_modes();
  if (input.drawing) {
    static const char reset[] = "\033[0m\r\n";
    ssize_t w = write(STDOUT_FILENO, reset, sizeof reset - 1);
    (void)w;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_suspend(int) {
  int saved_errno = errno;
  bool was_raw = input.raw_on;
  tty_restore_modes();
  signal(SIGTSTP, SIG_DFL);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  raise(SIGTSTP);
  // Continued.
  signal(SIGTSTP, on_suspend);
  if (was_raw) {
    input.raw_on = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &input.raw_modes);
  }
  errno = saved_errno;
}

}  // namespace

void tty_set_drawing(bool on) { input.drawing = on ? 1 : 0; }

bool stdin_is_tty() {
  if (input.tty_state < 0) input.tty_state = isatty(STDIN_FILENO) ? 1 : 0;
  return input.tty_state == 1;
}

void tty_restore_modes() {
  if (input.raw_on && input.modes_saved) tcsetattr(STDIN_FILENO, TCSANOW, &input.saved_modes);
  input.raw_on = 0;
}

void tty_catch_signals() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sa.sa_handler = sig == SIGTSTP ? on_suspend : on_signal;
    sigaction(sig, &sa, nullptr);
  }
}

void input_use_string(const std::string& text) {
  input.inbuf = text;
  input.inpos = 0;
  input.from_text = true;
  input.no_more = true;
  input.ended = false;
}

bool read_line(std::string& line, std::size_t max) {
  line.clear();
  std::size_t len = 0;  // characters of the line, kept or not
  char last = 0;
  char cut = 0;  // the first byte not kept
  for (;;) {
    if (!pending() && !fill()) {
      if (len == 0) {
        input.ended = true;
        return false;
      }
      break;
    }
    char c = input.inbuf[input.inpos++];
    if (c == '\n') break;
    if (len == max) cut = c;
    if (len++ < max) line += c;
    last = c;
  }
  if (last == '\r' && len <= max) line.pop_back();
  // A cut inside a UTF-8 character drops the part of it kept.
  if (len > max && (static_cast<unsigned char>(cut) & 0xc0) == 0x80) {
    std::size_t k = line.size();
    while (k > 0 && line.size() - k < 3 && (static_cast<unsigned char>(line[k - 1]) & 0xc0) == 0x80)
      --k;
    if (k > 0 && static_cast<std::size_t>(utf8_lead_len(static_cast<unsigned char>(line[k - 1]))) >
                     line.size() - k + 1)
      line.resize(k - 1);
  }
  console_line_read(line, on_tty());
  return true;
}

bool input_ended() { return input.ended; }

// The rest of an escape sequence that came with its ESC (an arrow or a
// function key sends ESC [ A, ESC O P): on a terminal one key is one key.
void skip_escape() {
  const std::string& b = input.inbuf;
  std::size_t i = input.inpos;
  if (i >= b.size() || (b[i] != '[' && b[i] != 'O')) return;
  if (b[i++] == '[')
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x3f) ++i;
  if (i < b.size() && b[i] >= 0x40 && b[i] <= 0x7e) input.inpos = i + 1;
}

int getch() {
  const bool tty = on_tty();
  if (!pending()) {
    std::fflush(stdout);
    if (tty) raw_enter();
    fill();
    if (tty) raw_leave();
  }
  if (!pending()) return '\r';
  char c = input.inbuf[input.inpos++];
  if (c == '\033' && tty) skip_escape();
  return c == '\n' ? '\r' : static_cast<unsigned char>(c);
}

bool kbhit() { return key_ready(false); }

void wait_key() { key_ready(true); }

bool interactive() { return on_tty() && isatty(STDOUT_FILENO); }

void anykey() {
  if (on_tty()) {
    getch();
    return;
  }
  std::string s;
  read_line(s);
}

}  // namespace kinkit

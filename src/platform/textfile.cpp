#include "platform/textfile.h"

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kinkit {

namespace {

// The bytes of the stream's buffer; a write is taken in parts of this size.
constexpr std::size_t crlfpt = 1 << 16;

// The sink, the bytes of one part with CR LF line ends (at most twice the
// part), and the stream's buffer (glibc gives a stream without one only
// BUFSIZ bytes).
struct crlf_stream {
  text_sink sink;
  char out[2 * crlfpt];
  char buf[crlfpt];
};

// The n bytes at p with CR LF line ends, written at o; returns their end.
char* crlf_copy(char* o, const char* p, std::size_t n) {
  const char* const e = p + n;
  while (const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(e - p)))) {
    const auto k = static_cast<std::size_t>(nl - p);
    std::memcpy(o, p, k);
    o[k] = '\r';
    o[k + 1] = '\n';
    o += k + 2;
    p = nl + 1;
  }
  std::memcpy(o, p, static_cast<std::size_t>(e - p));
  return o + (e - p);
}

ssize_t crlf_write(void* c, const char* buf, std::size_t n) {
  auto* s = static_cast<crlf_stream*>(c);
  for (std::size_t at = 0; at < n;) {
    const std::size_t k = std::min(n - at, crlfpt);
    const char* e = crlf_copy(s->out, buf + at, k);
    if (!s->sink.put(s->sink.ctx, s->out, static_cast<std::size_t>(e - s->out))) return -1;
    at += k;
  }
  return static_cast<ssize_t>(n);
}

int crlf_close(void* c) {
  auto* s = static_cast<crlf_stream*>(c);
  int r = s->sink.done ? s->sink.done(s->sink.ctx) : 0;
  delete s;
  return r;
}

bool fd_put(void* ctx, const char* p, std::size_t n) {
  return write_fd(static_cast<int>(reinterpret_cast<std::intptr_t>(ctx)), p, n);
}

int fd_done(void* ctx) { return close(static_cast<int>(reinterpret_cast<std::intptr_t>(ctx))); }

}  // namespace

std::FILE* text_stream(const text_sink& sink) {
  auto* s = new crlf_stream;   // its buffers are written before they are read
  s->sink = sink;
  cookie_io_functions_t io{};
  io.write = crlf_write;
  io.close = crlf_close;
  std::FILE* f = fopencookie(s, "w", io);
  if (!f) {
    delete s;
    return nullptr;
  }
  setvbuf(f, s->buf, _IOFBF, sizeof s->buf);
  return f;
}

std::FILE* open_text_file(const char* path, std::string& err) {
  int fd = open_for_writing(path, false, err);
  if (fd < 0) return nullptr;
  text_sink s;
  s.ctx = reinterpret_cast<void*>(static_cast<std::intptr_t>(fd));
  s.put = fd_put;
  s.done = fd_done;
  std::FILE* f = text_stream(s);
  if (!f) {
    err = std::strerror(errno);
    close(fd);
  }
  return f;
}

}  // namespace kinkit

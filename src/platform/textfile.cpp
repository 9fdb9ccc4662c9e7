#include "platform/textfile.h"

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kinkit {

namespace {

// The sink, the bytes of one write with CR LF line ends, and the stream's
// buffer (glibc gives a stream without one only BUFSIZ bytes).
struct crlf_stream {
  text_sink sink;
  std::string out;
  char buf[1 << 16];
};

ssize_t crlf_write(void* c, const char* buf, std::size_t n) {
  auto* s = static_cast<crlf_stream*>(c);
  s->out.clear();
  for (const char* p = buf; p < buf + n;) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(buf + n - p)));
    if (!nl) {
      s->out.append(p, buf + n);
      break;
    }
    s->out.append(p, nl);
    s->out += "\r\n";
    p = nl + 1;
  }
  if (!s->sink.put(s->sink.ctx, s->out.data(), s->out.size())) return -1;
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

bool write_fd(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

std::FILE* text_stream(const text_sink& sink) {
  auto* s = new crlf_stream{sink, {}, {}};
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

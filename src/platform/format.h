// printf fields appended to a line without printf. The loader's and the
// reports' lines run to millions on a large load, and printf's reading of
// its format was most of their cost. Widths count bytes, as printf's do.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace kinkit {

/// The decimal text of v written at p (at most 20 bytes, no terminator);
/// returns its end.
char* putint(char* p, long v);
/// A number among the parts of fmtcat: "%*ld" with width w.
struct fmtd {
  long v;     ///< the number
  int w = 0;  ///< the width it is right-aligned in (never cut)
};

/// The line fmtcat builds, in place on the stack: written to f when full
/// and when it ends, so a line of any length goes out whole and in order.
class fmtln {
 public:
  /// A line for stream f.
  explicit fmtln(std::FILE* f) : f_(f) {}
  /// Writes what is left.
  ~fmtln() { flush(); }
  fmtln(const fmtln&) = delete;             ///< not copied: one line, written once
  fmtln& operator=(const fmtln&) = delete;  ///< not copied
  /// Appends the n bytes at p.
  void append(const char* p, std::size_t n) {
    if (n > sizeof b_ - n_) {
      flush();
      if (n > sizeof b_) {
        std::fwrite(p, 1, n, f_);
        return;
      }
    }
    std::memcpy(b_ + n_, p, n);
    n_ += n;
  }
  /// Appends n copies of c.
  void append(std::size_t n, char c) {
    while (n-- > 0) push_back(c);
  }
  /// Appends c.
  void push_back(char c) {
    if (n_ == sizeof b_) flush();
    b_[n_++] = c;
  }

 private:
  /// Writes the bytes held to f_.
  void flush() {
    std::fwrite(b_, 1, n_, f_);
    n_ = 0;
  }
  std::FILE* f_;       ///< the stream
  char b_[256];        ///< the bytes not yet written
  std::size_t n_ = 0;  ///< how many
};

// The parts of fmtcat, appended to s: a std::string or an fmtln.
/// A text.
template <class S>
void fmtadd(S& s, std::string_view t) {
  s.append(t.data(), t.size());
}
/// A C string; null as printf's %s writes it.
template <class S>
void fmtadd(S& s, const char* t) {
  fmtadd(s, std::string_view(t ? t : "(null)"));
}
/// A character.
template <class S>
void fmtadd(S& s, char c) {
  s.push_back(c);
}
/// A number, as "%*ld" writes it.
template <class S>
void fmtadd(S& s, const fmtd& d) {
  char b[24];
  const std::size_t n = static_cast<std::size_t>(putint(b, d.v) - b);
  const std::size_t w = d.w > 0 ? static_cast<std::size_t>(d.w) : 0;
  if (w > n) s.append(w - n, ' ');
  s.append(b, n);
}

/// v as "%*ld" writes it: right-aligned in w bytes (never cut).
inline void fmtint(std::string& s, long v, int w = 0) { fmtadd(s, fmtd{v, w}); }
/// t as "%-*s" (w < 0: left-justified in -w bytes) or "%*s" (w > 0) writes it.
void fmtstr(std::string& s, std::string_view t, int w);

/// Texts, characters and numbers written to f one after another as one
/// line: fmtcat(f, pfx, name, '(', fmtd{rin}, ")\n") for
/// fprintf(f, "%s%s(%d)\n", pfx, name, rin).
template <class... T>
void fmtcat(std::FILE* f, const T&... parts) {
  fmtln s(f);
  (fmtadd(s, parts), ...);
}

}  // namespace kinkit

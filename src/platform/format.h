// printf fields appended to a line without printf. The loader's and the
// reports' lines run to millions on a large load, and printf's reading of
// its format was most of their cost. Widths count bytes, as printf's do.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kinkit {

/// The decimal text of v written at p (at most 20 bytes, no terminator);
/// returns its end.
char* putint(char* p, long v);
/// v as "%*ld" writes it: right-aligned in w bytes (never cut).
void fmtint(std::string& s, long v, int w = 0);
/// t as "%-*s" (w < 0: left-justified in -w bytes) or "%*s" (w > 0) writes it.
void fmtstr(std::string& s, std::string_view t, int w);
/// The line written to f.
inline void fmtput(std::FILE* f, const std::string& s) { std::fwrite(s.data(), 1, s.size(), f); }

/// A number among the parts of fmtcat: "%*ld" with width w.
struct fmtd {
  long v;
  int w = 0;
};
/// A text among the parts of fmtcat.
inline void fmtadd(std::string& s, std::string_view t) { s += t; }
/// A C string among the parts of fmtcat; null as printf's %s writes it.
inline void fmtadd(std::string& s, const char* t) { s += t ? t : "(null)"; }
/// A character among the parts of fmtcat.
inline void fmtadd(std::string& s, char c) { s += c; }
/// A number among the parts of fmtcat.
inline void fmtadd(std::string& s, const fmtd& d) { fmtint(s, d.v, d.w); }
/// The line buffer of fmtcat, reused.
std::string& fmtbuf();

/// Texts, characters and numbers written to f one after another as one
/// line: fmtcat(f, pfx, name, '(', fmtd{rin}, ")\n") for
/// fprintf(f, "%s%s(%d)\n", pfx, name, rin).
template <class... T>
void fmtcat(std::FILE* f, const T&... parts) {
  std::string& s = fmtbuf();
  s.clear();
  (fmtadd(s, parts), ...);
  fmtput(f, s);
}

}  // namespace kinkit

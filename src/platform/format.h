// printf fields appended to a line without printf. The loader's and the
// reports' lines run to millions on a large load, and printf's parsing of
// its format was most of their cost. Widths count bytes, as printf's do.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kinkit {

// The decimal text of v written at p (at most 20 bytes, no terminator);
// returns its end.
char* putint(char* p, long v);
// v as "%*ld" writes it: right-aligned in w bytes (never cut).
void fmtint(std::string& s, long v, int w = 0);
// t as "%-*s" (w < 0: left-justified in -w bytes) or "%*s" (w > 0) writes it.
void fmtstr(std::string& s, std::string_view t, int w);
// The line written to f.
inline void fmtput(std::FILE* f, const std::string& s) { std::fwrite(s.data(), 1, s.size(), f); }

}  // namespace kinkit

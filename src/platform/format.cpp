/*
 * Turns numbers and padded text into bytes for the fmtcat and fmtint helpers, without printf.
 */
#include "platform/format.h"

namespace kinkit {

char* putint(char* p, long v) {
  char d[20];
  int n = 0;
  // Negated as unsigned, because the smallest long has no positive counterpart and negating it
  // directly would overflow.
  unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  do {
    d[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u);
  if (v < 0) *p++ = '-';
  while (n) *p++ = d[--n];
  return p;
}

void fmtstr(std::string& s, std::string_view t, int w) {
  const size_t pad = w < 0 ? static_cast<size_t>(-static_cast<long>(w)) : static_cast<size_t>(w);
  const size_t fill = pad > t.size() ? pad - t.size() : 0;
  if (w > 0) s.append(fill, ' ');
  s += t;
  if (w < 0) s.append(fill, ' ');
}

}  // namespace kinkit

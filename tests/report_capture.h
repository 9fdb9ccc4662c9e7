// Report output of a test into a temporary file, as a disk-file
// destination with a page length chosen by the test.
#pragma once

#include <cstdio>
#include <string>

#include "reports/paging.h"

namespace kinkit {

struct report_capture {
  std::FILE* f = std::tmpfile();
  explicit report_capture(int16_t pglen = 30000) {
    reset_output();
    output.otfp = f;
    output.flty = 3;
    output.lnmx = pglen;
  }
  ~report_capture() {
    output.otfp = stdout;
    output.flty = 1;
    std::fclose(f);
    reset_output();
  }
  report_capture(const report_capture&) = delete;
  report_capture& operator=(const report_capture&) = delete;
  // Everything written so far.
  std::string text() {
    std::fflush(f);
    std::string s;
    std::rewind(f);
    char b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
    return s;
  }
};

}  // namespace kinkit

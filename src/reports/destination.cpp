#include "reports/destination.h"

#include "reports/paging.h"

namespace kinkit {

const char* const fls[4] = {"CHOOSE OUTPUT DESTINATION", "  1.implies screen",
                            "  2.implies printer", "  3.implies disk file"};
const char* const fnm[1] = {"ENTER FILE NAME "};
const char* const fms[5] = {"CHOOSE PRINT FORMAT", "  1.Normal font, 6 lines per inch",
                            "  2.Condensed font, 8 lines per inch",
                            "  3.Condensed font, 10 lines per inch",
                            " cr(default) no change. Retain current format"};

void clsotfp() {
  if (otfp != stdout) std::fclose(otfp);
  otfp = stdout;
}

void endprjb() { std::fflush(otfp); }

}  // namespace kinkit

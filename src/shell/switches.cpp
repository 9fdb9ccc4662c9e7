/*
 * Sets the diag switches from the shared token queue, so the words may follow the 10 on the menu's
 * line.
 */
#include "shell/switches.h"

#include <cstdint>

#include "platform/diagnostics.h"
#include "dialogue/prompts.h"
#include "tokenizer/tokenizer.h"

namespace kinkit {

void syspms() {
  int16_t sw = 1;
  dspsel(-1, ms);
  for (;;) {
    // For "men off dup", men becomes 1 and dup 0.
    if (tkv("on"))
      sw = 1;
    else if (tkv("off"))
      sw = 0;
    else if (tkv("inp"))
      diag.showinp = sw;
    else if (tkv("men"))
      diag.showmen = sw;
    else if (tkv("dup"))
      diag.showdup = sw;
    else if (tkv("qz"))
      diag.showqz = sw;
    else if (tkv("wdf"))
      diag.showwdf = sw;
    else
      return;
  }
}

}  // namespace kinkit

// Arbitrary bytes as everything the user types: the task loop runs from the
// menu on the sample family held in memory, on the memory console, with a
// fixed seed and clock. Every destination is open: disk files land in the
// scratch folder, the printer writes its jobs to a file there. The run ends
// at the end of the input, at task 0, or once the tasks have written more
// than a limit (a long report is not a hang).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/database.h"
#include "dialogue/prompts.h"
#include "dialogue/run_parameters.h"
#include "harness.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "reports/lists.h"
#include "reports/paging.h"
#include "shell/kinkit.h"
#include "tokenizer/tokenizer.h"

using namespace kinkit;

namespace {
std::string img[4];
constexpr size_t outmx = 4 << 20;   // bytes of standard output one input may cause
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzhost::setup();
  setenv("KINKIT_PRN", (fuzzhost::scratch + "/printer.prn").c_str(), 1);
  setenv("KINKIT_PAPER", "a4", 1);
  fuzzhost::sample_images(img);
  graph.sink = ldconsole();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzhost::in_scratch here;
  fuzzhost::startup.put();
  console_use_memory();
  input_use_string(std::string(reinterpret_cast<const char*>(data), size));
  seed_random(1);
  izchclss();
  tokens.ntk = -1;
  tokens.itk = 0;
  diag.showinp = diag.showmen = diag.showdup = diag.showqz = diag.showwdf = 0;
  dspnote("");
  reset_output();
  paf.pth = "paf\\";
  opnimgs(img);
  textmode(2);
  fuzzhost::outbytes = 0;
  try {
    while (fuzzhost::outbytes < outmx && dotask() != 0) {
    }
  } catch (const fuzzhost::stopped&) {
  } catch (const kinkit::paf_error&) {
  }
  try {
    reset_output();   // closes a file or printer stream left open
  } catch (const fuzzhost::stopped&) {
  }
  clspaf();
  return 0;
}

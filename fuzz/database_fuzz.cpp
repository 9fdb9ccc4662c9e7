// Arbitrary bytes as the four database files, a starting record and the
// generation limits: the relatives are loaded and tasks 1, 2, 3 and 11 run
// on them to a stream that counts and drops, then the trivia questions and
// a word-find chart are made from them. The graph's arena is kept small, so
// a database whose paths multiply ends as a full arena does, not as a hang.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/database.h"
#include "dialogue/prompts.h"
#include "dialogue/run_parameters.h"
#include "graph/arena.h"
#include "graph/relatives.h"
#include "harness.h"
#include "picklists/picklist.h"
#include "platform/diagnostics.h"
#include "platform/platform.h"
#include "reports/lists.h"
#include "reports/paging.h"
#include "reports/worksheets.h"
#include "shell/kinkit.h"
#include "tokenizer/tokenizer.h"
#include "trivia/questions.h"
#include "wordfind/grid.h"
#include "wordfind/parameters.h"
#include "wordfind/puzzle.h"

using namespace kinkit;

namespace {

// A task with its answers typed ahead; stop() inside it, or a full arena or
// pick list (which the program's task loop turns into the abnormal stop),
// ends the input.
template <class F>
bool typed(const std::string& line, F task) {
  input_use_string(line + "\n");
  tokens.ntk = -1;
  tokens.itk = 0;
  try {
    task();
    return true;
  } catch (const fuzzhost::stopped&) {
    return false;
  } catch (const arnfull&) {
    return false;
  } catch (const pbnomem&) {
    return false;
  } catch (const kinkit::paf_error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzhost::setup();
  graph.arena.arnmx = size_t{16} << 20;
  graph.sink = ldconsole();
  izchclss();
  return 0;
}

// Input: starting record (2 bytes), ancestral and descendant generations
// (1 byte each, 0 to 7), switches (1 byte), four file lengths (2 bytes
// each; the last file takes the rest), then the files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t hdr = 13;
  if (size < hdr) return 0;
  fuzzhost::in_scratch here;
  fuzzhost::startup.put();
  console_use_memory();
  seed_random(1);
  const int rin = static_cast<int16_t>(data[0] | data[1] << 8);
  const int up = data[2] & 7, down = data[3] & 7;
  diag.showinp = data[4] & 1;
  diag.showdup = (data[4] >> 1) & 1;
  diag.showmen = diag.showqz = diag.showwdf = 0;
  std::string img[4];
  size_t at = hdr;
  for (int i = 0; i < 4; ++i) {
    size_t n = static_cast<size_t>(data[5 + 2 * i] | data[6 + 2 * i] << 8);
    if (i == 3 || n > size - at) n = size - at;
    img[i].assign(reinterpret_cast<const char*>(data) + at, n);
    at += n;
  }
  paf.pth = "paf\\";
  opnimgs(img);
  reset_output();
  output.otfp = fuzzhost::counting_stream();
  output.flty = 3;
  output.lnmx = 66;

  const std::string r = std::to_string(rin), u = std::to_string(up), d = std::to_string(down);
  bool ok = typed(r + " " + d, dspwks) && typed(r + " " + d, dspdnds) &&
            typed(r + " " + u + " " + d, aphlsrls) && typed(r + " " + u + " " + d, dumprls);
  if (ok) {
    ok = typed(r + " " + u + " " + d, [] {
      if (!getspecs(3, 1, 1)) return;
      // Every relative lies within the limits: up to upmx generations up,
      // dwmx down from the common ancestor.
      for (const reltyp* q = graph.fsrl; q; q = q->nxr) {
        if (q->gu < 0 || q->gu > graph.upmx || q->gd < 0 || q->gd > graph.dwmx) std::abort();
      }
      rls2tsl();
      std::string nme;
      if (pbls().prpbs->nvals < 2 || pbls().rlpbs->nvals < 2) return;
      question qn;
      for (int q = 0; q < 8 && selpr(qn, nme); ++q) {
      }
    });
  }
  if (ok) {
    typed(r + " " + u + " " + d + "\n\n", [] {
      if (!getspecs(3, 1, 1)) return;
      izwfnd();
      bldprpl();
      clrltb();
      mkplze();
      rfill();
      if (prplze()) prsolu();
    });
  }
  try {
    reset_output();
  } catch (const fuzzhost::stopped&) {
  }
  clspaf();
  return 0;
}

#include "dialogue/run_parameters.h"

#include <cstdio>
#include <string>

#include "database/names_dates.h"
#include "database/records.h"
#include "graph/arena.h"
#include "graph/relatives.h"
#include "graph/loader.h"
#include "platform/diagnostics.h"
#include "dialogue/prompts.h"

namespace kinkit {

int16_t sbjrin = 0;
int (*ldentry)(const reltyp* r) = nullptr;

namespace {

// Highest whole record of the individual file, or -1 when it is not open.
long lstindv() {
  const int64_t sz = inrdf ? dfsize(inrdf) : -1;
  return sz < 0 ? -1 : static_cast<long>(sz / indvlg) - 1;
}

}  // namespace

int vldrin(int16_t i) {
  long lst = lstindv();
  if (i < 1 || (lst >= 0 && i > lst)) {
    if (lst > 0)
      std::printf("No person has record number %d: the individual file holds records 1 to %ld\n",
                  i, lst);
    else if (lst == 0)
      std::printf("No person has record number %d: the individual file holds no records\n", i);
    else
      std::printf("No person has record number %d\n", i);
    return 0;
  }
  return 1;
}

int ldindv(int16_t i) {
  fsrl = nullptr;
  lsrl = nullptr;
  for (reltyp*& h : nsrtix) h = nullptr;
  for (int16_t& w : rmks) w = 0;
  nbrels = 0;   // else the count left by the last load may give the subject a progress line
  arnclr();
  if (!vldrin(i)) return 0;
  if (showinp) std::printf("\n\n--------------%d-\n", i);
  getinv(nullptr, nullptr, i, 0, 0);
  std::string nm = getprnm(0);
  if (showinp && ldentry) ldentry(fsrl);   // its name is not stored yet
  std::printf("Loading relatives of %s\n", nm.c_str());
  getrls(upmx, dwmx);
  return 1;
}

int getspecs(int16_t dfup, int16_t dfdw, int16_t ldrl) {
  sbjrin = geti(1, "ENTER starting rin");
  upmx = dfup != 0 ? geti(dfup, "ENTER ancestral generations to do") : 0;
  dwmx = dfdw != 0 ? geti(dfdw, "ENTER descendant generations to do") : 0;
  if (ldrl == 0) return 1;
  if (!ldindv(sbjrin)) return 0;
  if (ldrl == 2) srtnms();
  return 1;
}

}  // namespace kinkit

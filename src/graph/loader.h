// Loading the relatives generation by generation, and the alphabetical
// name index over them.
#pragma once

#include <cstdint>

#include "graph/relatives.h"

namespace kinkit {

/// Empties the graph: the load list, buckets, marks, counters and the arena.
void grclr();
/// Empties the graph and loads the relatives of i (which must name a person)
/// within graph.upmx and graph.dwmx: the starting person, its entry under
/// showinp, the line "Loading relatives of ...", then getrls.
void ldrls(int16_t i);
/// While it lives, loads are quiet: no start, progress, dup or end line.
struct ldhush {
  bool was;   ///< the sink's quiet flag before
  /// Makes the graph's sink quiet.
  ldhush() : was(graph.sink.quiet) { graph.sink.quiet = true; }
  /// Gives the sink its flag back.
  ~ldhush() { graph.sink.quiet = was; }
  ldhush(const ldhush&) = delete;              ///< not copied
  ldhush& operator=(const ldhush&) = delete;   ///< not assigned
};

/// Walks the load list from fsrl, expanding each relative within umx up and
/// dmx down, then writes the closing count.
void getrls(int16_t umx, int16_t dmx);
/// Loads r's own marriages: the families, spouses and (within dwmx) the
/// children, skipping child skp.
void getmchn(reltyp* r, int16_t skp);
/// Loads the partner p (0: none) of r in family f as a married-in spouse.
void getspse(reltyp* r, mrrtyp* f, int16_t p);
/// Loads the children of family f from the youngest c, a generation below r,
/// skipping skp.
void getcchn(int16_t c, reltyp* r, mrrtyp* f, int16_t skp);
/// Loads the father and mother of c, a generation above.
void getprn(reltyp* c);

/// Bucket of a name by its sort key.
int nmbkt(const char* key);
/// Names every first instance and files it in the buckets nsrtix, sorted.
void srtnms();
/// An arena copy of tx; lives until the next load.
char* mkrf(const char* tx);

}  // namespace kinkit

// Family charts to print (task 8): a pedigree chart of a person's
// ancestors and a descendant chart, as PDF pages on the printer's paper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/relatives.h"
#include "platform/chartpdf.h"

namespace kinkit {

/// The chart menu: "1.Pedigree chart  2.Descendant chart".
inline constexpr const char* chkds[1] = {"1.Pedigree chart  2.Descendant chart"};
/// Pedigree generations on one page.
constexpr int16_t pedpg = 6;

/// Pedigree chart of rin over gens generations (the person the first), on
/// paper of pw by ph points (either way up): six generations a page, a
/// further page for each line that goes on.
std::vector<chpage> pedchrt(int16_t rin, int16_t gens, double pw, double ph);
/// Descendant chart of the loaded relative r over gens generations (r the
/// first); a tree too wide or deep for one page goes on over further pages.
std::vector<chpage> dscchrt(const reltyp* r, int16_t gens, double pw, double ph);
/// Task 8: asks the person, the kind of chart and the generations, draws
/// the chart and sends it on.
void drwchrt();

}  // namespace kinkit

// The task table: the number typed at the task menu and the routine it runs,
// from the headers of the modules that hold them.
#pragma once

#include <cstdint>

#include "reports/ancestors.h"
#include "reports/charts.h"
#include "reports/destination.h"
#include "reports/lists.h"
#include "reports/paging.h"
#include "reports/relation.h"
#include "reports/worksheets.h"
#include "shell/switches.h"
#include "trivia/game.h"
#include "wordfind/puzzle.h"

namespace kinkit {

/// A task of the menu.
struct tsktyp {
  int16_t n;      ///< the number typed at the menu
  void (*run)();  ///< the routine that does it
};

/// The tasks the menu dispatches; 0 ends the loop and is none of them.
inline constexpr tsktyp tasks[] = {
    {1, dspwks},                   ///< descendant worksheets
    {2, dspdnds},                  ///< descendant list
    {3, aphlsrls},                 ///< relatives alphabetically
    {4, quiz},                     ///< family trivia
    {5, wdfnd},                    ///< word-find puzzles
    {6, dsprshp},                  ///< how two persons are related
    {7, dspancs},                  ///< ancestors, numbered
    {8, drwchrt},                  ///< family charts
    {9, [] { getprsp(output); }},  ///< output destination and print format
    {10, syspms},                  ///< diagnostic switches
    {11, dumprls},                 ///< dump of the loaded relatives
};

}  // namespace kinkit

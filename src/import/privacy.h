// Living persons made private or left out of an imported database.
#pragma once

#include <string>

#include "import/dates.h"
#include "import/mapping.h"

namespace kinkit {

/// What becomes of the living: kept, made private, or left out.
enum class livmode { keep, priv, omit };

/// The --living and --born-after choices.
struct livopts {
  livmode mode = livmode::keep;  ///< --living
  int bornafter = 0;  ///< --born-after YEAR; 0: born less than 110 years before today
  geddate today;      ///< the local date
};

/// What livapply did.
struct livcount {
  int priv = 0;     ///< persons made private
  int omit = 0;     ///< persons left out
  int famomit = 0;  ///< families left out with them
  std::string err;  ///< "" or what stops the import
};

/// Who is living: no death, burial or cremation event, born (else christened
/// or baptised) after the cutoff, or without such a date but with a spouse or
/// child who is living by those rules. Under priv, the living and the
/// RESN-marked keep their surname, sex and links; given names become
/// "Living", all four events, the title and the notes go, and their
/// marriages lose date and place. Under omit the living are left out, the
/// records of the others renumbered in file order and every chain cut around
/// them; RESN-marked persons who are not living are made private. Names and
/// notes nobody uses any more are dropped.
/// Under keep nothing changes.
livcount livapply(impdb& db, const livopts& o);

}  // namespace kinkit

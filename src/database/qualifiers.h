// Date qualifiers: KINKIT's own codes in the fourth byte of a packed date.
// Files written elsewhere may hold anything there; a value that is none of
// these codes means no qualifier.
#pragma once

#include <cstdint>

namespace kinkit {

/// The qualifier codes of the fourth date byte.
enum date_qualifier : uint8_t {
  dq_none = 0,           ///< no qualifier
  dq_about = 0x81,       ///< about, circa, uncertain ("?")
  dq_before = 0x82,      ///< before
  dq_after = 0x83,       ///< after
  dq_between = 0x84,     ///< between ... and, from ... to: the first date is stored
  dq_calculated = 0x85,  ///< calculated
  dq_estimated = 0x86,   ///< estimated
};

/// The qualifier a fourth date byte holds; dq_none for any other value.
inline date_qualifier date_qualifier_of(uint8_t b) {
  return b >= dq_about && b <= dq_estimated ? static_cast<date_qualifier>(b) : dq_none;
}

}  // namespace kinkit

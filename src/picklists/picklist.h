// Weighted pick lists: entries with a weight and a mark, drawn at random in
// proportion to their weights. Lists live in the graph's arena, so a new
// load releases them with the relatives they refer to.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace kinkit {

/// One entry of a pick list.
struct pbvlty {
  void* rf = nullptr;        ///< relative record, or the entry's own term text
  int16_t mk = 0;            ///< mark, tested against a mask
  int16_t pb = 0;            ///< weight; 0 is out of play
  int16_t sc = 0;            ///< score value (plain append only)
  pbvlty* nxv = nullptr;     ///< next entry, null at the end
};

/// The header of a pick list.
struct pbhdtyp {
  int32_t nvals = 0;         ///< entries in play
  int64_t psum = 0;          ///< sum of all weights
  pbvlty* crv = nullptr;     ///< entry last added, found or drawn
  pbvlty* fsv = nullptr;     ///< first entry, null when empty
  pbvlty* lsv = nullptr;     ///< last entry, null when empty
};

/// The arena has no room for a list's header, entry or text; what() is the
/// message, "Ran out of menory in " and the routine's name.
struct pbnomem : std::runtime_error {
  using std::runtime_error::runtime_error;   ///< the error with its message
};

/// The module's state: the games' lists.
struct picklists {
  pbhdtyp* prpbs = nullptr;  ///< the relatives to draw (trivia, word find)
  pbhdtyp* rlpbs = nullptr;  ///< the relationship terms (trivia)
};
/// The module's one state object.
picklists& pbls();

/// A mark meets a mask when the mask is 0 or they share a bit.
inline bool mkmeets(int16_t mk, int16_t m) { return m == 0 || (mk & m) != 0; }

/// A new empty list; throws pbnomem when the arena is full.
pbhdtyp* bgnpbls();
/// Appends an entry {r, m, p, s} to h and makes it current; throws pbnomem when the arena is full.
pbvlty* xtnpbls(pbhdtyp* h, void* r, int16_t m, int16_t p, int16_t s);
/// Sorted, unique insert of a copy of text; an existing text is returned as it is.
/// Throws pbnomem when the arena is full.
pbvlty* xtnunq(pbhdtyp* h, const char* text, int16_t m, int16_t p, int16_t s);
/// Weighted draw among entries meeting m; null when nvals is 0 or when ten
/// draws all land outside the mask.
void* sampbl(pbhdtyp* h, int16_t m);
/// The next entry after st (the first when st is null) meeting m, or null.
void* schpbl(pbhdtyp* h, pbvlty* st, int16_t m);

}  // namespace kinkit

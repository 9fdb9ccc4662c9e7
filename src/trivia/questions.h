// Trivia questions: the pick lists of relatives and of relationship terms,
// and the answer choices of one question.
#pragma once

#include <cstdint>
#include <string>

#include "graph/relatives.h"
#include "picklists/picklist.h"

namespace kinkit {

/// One answer choice.
struct mchty {
  char vl[40] = {};   ///< the term (cut to 39 characters)
  int16_t pb = 0;     ///< weight of the entry it came from (shown under showqz)
  int16_t an = 0;     ///< position it was put at before the exchange
};

/// The choices of one question, as selpr makes them for the game to show
/// and check.
struct question {
  mchty ml[10];         ///< choices 1..qmlne; 0 is scratch for the exchange
  int16_t nans = 0;     ///< right terms of the question
  int16_t qmlne = 0;    ///< choices shown
  const reltyp* asked = nullptr;  ///< the instance drawn for the question
};

/// Builds the game's lists in pbls(): prpbs of the loaded relatives, rlpbs of their terms.
void rls2tsl();
/// Starting weight of relative r (at least 1).
int16_t chpb4rl(const reltyp* r);
/// Builds the next question into q: the name asked about into nme, and the
/// number of the right choice; 0 when no relative is left in play.
int16_t selpr(question& q, std::string& nme);
/// Fills the wrong choices of q after the right ones for mark m and exchanges
/// the first right one to a random place; returns that place.
int16_t bldqml(question& q, int16_t m);
/// A randomly drawn term of mask m, new among choices 1..i-1, at i; 0 after 5 failed draws.
int16_t rndqme(question& q, int16_t i, int16_t m);
/// The first term in list order meeting m and new among choices 1..i-1, at i; 0 when none is left.
int16_t sqlqme(question& q, int16_t i, int16_t m);
/// Copies choice j of q over choice i.
void mvmle(question& q, int16_t i, int16_t j);
/// Shows the choices of q from the cursor row on, then "9: Don't know." and "0. QUIT ".
void dspmcl(const question& q);
/// Choice v (1..qmlne) of q shows a term of the person asked about, along
/// any path: a right term collected or a wrong-term draw that is true as well.
bool rtans(const question& q, int16_t v);

}  // namespace kinkit

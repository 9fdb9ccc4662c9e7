// Trivia questions: the pick lists of relatives and of relationship terms,
// and the answer choices of one question.
#pragma once

#include <cstdint>
#include <string>

#include "graph/relatives.h"
#include "picklists/picklist.h"

namespace kinkit {

struct mchty {
  char vl[40] = {};   // the term (cut to 39 characters)
  int16_t pb = 0;     // weight of the entry it came from (shown under showqz)
  int16_t an = 0;     // position it was put at before the exchange
};
using mchstr = mchty;

extern mchty ml[10];    // choices 1..qmlne; 0 is scratch for the exchange
extern int16_t nans;    // right terms of the current question
extern int16_t qmlne;   // choices shown

void rls2tsl();
int16_t chpb4rl(const reltyp* r);
// Builds the next question: the name asked about into nme, and the number
// of the right choice; 0 when no relative is left in play.
int16_t selpr(std::string& nme);
int16_t bldqml(int16_t m);
int16_t rndqme(int16_t i, int16_t m);
int16_t sqlqme(int16_t i, int16_t m);
void mvmle(int16_t i, int16_t j);
void dspmcl();
/// Choice v (1..qmlne) shows one of the current question's right terms.
bool rtans(int16_t v);

}  // namespace kinkit

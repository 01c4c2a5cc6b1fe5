// The running cost of a match: what a word pays for IPs that it leaves unexplained, for detours, and for doubled
// letters that were not drawn as such. A word is given up once this cost reaches its limit.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// The cost of one step at an IP, which may be null. Counts the IP in `skippedIPs` when it is passed and counted.
float _RKCSearchDB_StepCost(WordMatch& match, const RKCIPData* ip, MatchState state, float extra = 0);

// Counts the keys that stand for repeated letters, in all and before `keyIndex`, and sets the limit by them.
void _RKCSearchDB_SetMarkedKeys(WordMatch& match);

}  // namespace zo

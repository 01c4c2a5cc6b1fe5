// Once all keys have their final places, the way from each to the next is judged again, and the verdicts averaged.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

struct TurnMeans {
  float meanTurn;     // over the transitions that could be judged
  float turnPenalty;  // over all, with a poor mark for the others
};

// Books each key's turn factor anew. False when the trace refuses a transition.
bool recheckTurns(WordMatch& match);

TurnMeans averageTurns(WordMatch& match);

// The turn factor of a key on a stretch, raised when the trace runs straight from the key before it to the key at
// `after`, although the three keys make a detour.
float _RKCSearchDB_SegmentCost(const WordMatch& match, int position, int after, float turn);

}  // namespace zo

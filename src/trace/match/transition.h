// Whether a piece of the trace can be the way from one key to the next: it must head in about the direction in which
// the keys lie, and should not be much longer than a straight line.
#pragma once

#include <cstdint>

#include "trace/match/match_state.h"

namespace zo {

struct TraceSpot {
  RKPoint point;
  int sample;
};

struct TraceLeg {
  TraceSpot from;
  TraceSpot to;
};

struct Transition {
  uint8_t fromKey;
  uint8_t toKey;
  uint8_t keyAfter;
  bool nearSwap = false;  // keys that have changed places are held to a tighter angle
  bool judgeLength = false;
  bool endsOnStretch = false;  // such a key cannot share its sample with the key before
  // Other samples at which the two keys might lie; 0 for none.
  int otherStart = 0;
  std::array<int, 2> otherEnds = {};
};

// Both factors are 1 for a perfect fit. The angle factor includes the length factor, and is 0 where it is not to count.
struct TurnFit {
  bool accepted;
  float angleFactor = 1;
  float lengthFactor = 1;
};

TurnFit _RKCSearchDB_EvalTurn(WordMatch& match, const Transition& transition, const TraceLeg& leg);

// `centres` joins the places of the two keys, `edges` runs from where the trace leaves the first to where it enters
// the second. Sets the step's extra cost.
TurnFit _RKCSearchDB_CheckKeyTransition(WordMatch& match, const Transition& transition, const TraceLeg& edges,
                                        const TraceLeg& centres);

// The first excursion above the keyboard that starts between two samples, provided that it came back; else null.
const ExitRecord* _RKCSearchDB_LookupRange(const RKCSearchDB& searchDB, int from, int to);

}  // namespace zo

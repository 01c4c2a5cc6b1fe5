// How well each entry fits the input, whatever its frequency.
#pragma once

#include "lum/engine.h"

namespace zo {

// The trace engine's score stands in for the input score once it has rescored the list.
inline float inputScoreInUse(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& entry) {
  return shared.list.bListTraceScored ? entry.fTraceScore : entry.fInputScore;
}

// Sets the shares of the learned model and the language database in a word's probability.
void _LUMAWSelLstSetMixWeights(LUMAWEngineInfo& engine, bool noInput);

// Gives each entry its fInputScore, from its errors and key weights and, for a trace, from the shape of its keys.
void _LUMAWSelLstComputeInputScores(LUMAWEngineInfo& engine);

// Lets the trace engine score the list when the input is a single trace.
void _LUMAWSelLstTraceRescore(LUMAWEngineInfo& engine);

// The trace engine's recasing may have made entries equal.
void _LUMAWSelLstRemoveTraceDuplicates(LUMAWEngineInfo& engine);

}  // namespace zo

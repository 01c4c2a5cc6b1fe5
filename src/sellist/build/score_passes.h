// The passes that settle the scores by which the list is finally ranked. They run in this order.
#pragma once

#include "lum/engine.h"

namespace zo {

// Gives the dictionary words their probability in the context, and finds fBestPlainWordProb.
void _LUMAWSelLstRecheckLdb(LUMAWEngineInfo& engine);

// Where probability counts, brings that of all other words to the scale of the dictionary words.
void _LUMAWSelLstAdjustModeScores(LUMAWSharedInfo& shared);

void _LUMAWSelLstComputeFinalScores(LUMAWSharedInfo& shared);

}  // namespace zo

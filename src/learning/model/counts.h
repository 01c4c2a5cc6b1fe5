// The use counts of words and successors. They stay between 1 and 65,535: before one would overflow, all that were
// learned from the user are halved, which also lets old habits fade.
#pragma once

#include "learning/model/block.h"

namespace zo::dlm {

// How a given count meets a stored one. The counts of host categories are never added.
enum class CountMode : bool { AtLeast, Additive };

void _LUMAW_DLM_HalveCounts(LUMAWDLMInfo& block);

// Changes a count within the block. True when a decrease used it up exactly, so that its owner should go; a larger
// decrease cannot be meant for this count, and leaves 1.
bool _LUMAW_DLM_AdjustCount(LUMAWDLMInfo& block, U16& count, int change);

// True when the count was added rather than taken as a floor.
bool raiseWordCount(LUMAWDLMInfo& block, LUMAWDLMWordRecord& record, uint16_t count, CountMode mode);

}  // namespace zo::dlm

// What a finished list hands on to the next key.
#pragma once

#include "lum/engine.h"

namespace zo {

// Notes the listed dictionary words for the next searches.
void _LUMAWSelLstCollectWordIndices(LUMAWEngineInfo& engine);

// Tells the touch model which letters are likely to follow.
void _LUMAWSelLstSendNextLetterProbs(LUMAWEngineInfo& engine);

}  // namespace zo

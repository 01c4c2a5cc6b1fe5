// Decides whether and how a scored candidate enters the active list.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

// LUMSTATUS_NONE when the word was stored, or dropped by a rule; LUMSTATUS_WORD_FOUND when it was merged into an equal
// entry; LUMSTATUS_ERROR when it cannot be stored. The record is changed on the way.
LUMStatus _LUMAWSelLstStoreWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, uint32_t pass);

}  // namespace zo

// The list for a single word that is being checked rather than typed.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Builds the list for the entered word with fixed settings, searching `ldbNum` first. LUMSTATUS_NO_MATCH when it is
// empty.
LUMStatus _LUMAWSpellCheckWord(LUMAWEngineInfo& engine, LdbNum ldbNum, uint8_t& count, uint8_t& defaultIndex);

}  // namespace zo

// The rules that bound what the host is shown.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

// When a special word fits a trace best, empties the list and gives the word's code. Else the code is 0.
bool _LUMAWSelLstCheckGdbHit(LUMAWEngineInfo& engine, uint16_t& gdbCode);

void _LUMAWSelLstLimitLength(LUMAWEngineInfo& engine);
void _LUMAWSelLstPruneByScore(LUMAWEngineInfo& engine);

}  // namespace zo

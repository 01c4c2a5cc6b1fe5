// The rules that bound what the host is shown.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

// When a special word fits a trace best, empties the list and gives the word's code. Else the code is 0.
bool _LUMAWSelLstCheckGdbHit(LUMAWEngineInfo& engine, uint16_t& gdbCode);

// Cuts the list to the length that the settings allow. The default and the typed entry stay in it.
void _LUMAWSelLstLimitLength(LUMAWEngineInfo& engine);
// Deletes the entries whose score lies more powers of ten below the best than the settings allow.
void _LUMAWSelLstPruneByScore(LUMAWEngineInfo& engine);

}  // namespace zo

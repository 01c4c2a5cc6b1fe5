// Short candidates that only a trace can give: a symbol with a space, and the host's special words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Offers both kinds to the running search of the input span.
void _LUMAWGetSpecialCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

}  // namespace zo

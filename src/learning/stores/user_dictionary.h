// The user and reorder dictionary: the user's own words, and the dictionary words that the user prefers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Offers the records of both kinds to the running search of the input span.
LUMStatus _LUMAWRUDBGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

}  // namespace zo

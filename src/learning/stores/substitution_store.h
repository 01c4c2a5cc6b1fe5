// The auto-substitution store: the user's shortcuts and the texts that replace them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Offers the shortcuts to the running search of the input span.
LUMStatus _LUMAWASDBGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

}  // namespace zo

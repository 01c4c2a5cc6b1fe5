// The context store: the text that the user committed lately, from which words are predicted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Offers the running search of the input span the words that have followed the context before.
LUMStatus _LUMAWCDBPredict(LUMAWEngineInfo& engine, size_t start, size_t length, uint32_t pass);

// Makes the stored text end with the words of the context buffer.
void _LUMAWCDBSyncContext(LUMAWEngineInfo& engine);

}  // namespace zo

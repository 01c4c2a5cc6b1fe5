// Whether a word can be what the user meant by a span of keys, and at what cost.
#pragma once

#include <cstddef>

#include "lum/engine.h"

namespace zo {

// Writes the word's error counts, completion length and key scores. A search must be set up for the same span.
// LUMSTATUS_WORD_REJECTED when the word does not fit; LUMSTATUS_ERROR for a span beyond the longest input.
LUMStatus _LUMAWSpellMatchWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count);

}  // namespace zo

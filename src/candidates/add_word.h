// The way of every candidate into the list: it is matched against the keys, given their case, scored and stored.
// All of these change the record that they are given. `pass` is one of the kPass values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Matches the word against the span of the current search and, if it fits, gives it the input's case. A shortcut whose
// substitution fits better turns into that.
bool _LUMAWSelLstQualifyWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count);

// Scores a matched word and stores it; the result is that of _LUMAWSelLstStoreWord.
LUMStatus _LUMAWSelLstAddWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t keyCount, uint32_t pass);

// Both of the above.
void _LUMAWSelLstQualifyAndAddWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count,
                                   uint32_t pass);

// The alignment table tells the alternatives of a key apart by weight, so those of new positions are made distinct.
void _LUMAWSelLstPrepareAltFreqs(LUMAWEngineInfo& engine);

}  // namespace zo

// Two rules on single symbols that the list build applies: the host's conversion of a candidate's symbols, and the
// note that a key is no letter.
#pragma once

#include <cstddef>

#include "lum/engine.h"

namespace zo {

// Runs the host's convert-symbol callback, if any, over the word and then its substitution, up to the first failure.
LUMStatus _LUMAWConvertWordSymbs(const LUMAWEngineInfo& engine, LUMAWPrivWordInfo& record);

// Sets bLastKeyNonLetter to whether the input position (counted from 0) is a typed punctuation, digit or non-letter
// key.
void _LUMAWSetSymbKindFlag(LUMAWEngineInfo& engine, size_t position);

}  // namespace zo

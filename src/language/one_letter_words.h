// The letters that are words by themselves in a language.
#pragma once

#include <cstddef>

#include "lum/types.h"

namespace zo {

// All of them, in the order in which they are offered; empty for most languages.
SymbView oneLetterWords(LdbNum language);

size_t _LUMAWGetOneLetterWordCount(LdbNum language);
// An index beyond the count gives the first word, and a language without any gives 0.
LUMSYMB _LUMAWGetOneLetterWord(LdbNum language, size_t index);
// Letter case counts.
bool _LUMAWIsOneLetterWord(LdbNum language, LUMSYMB symbol);

}  // namespace zo

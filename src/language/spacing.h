// When a word attaches to the one before it without a space, by the rules of the primary language.
#pragma once

#include <cstdint>

#include "lum/engine.h"
#include "lum/types.h"

namespace zo {

// `previous` only tells whether a number precedes. Words that pull the next one to them, such as the French "l'", are
// looked for in the context buffer.
bool _LUMAWShouldRemoveSpaceBetween(const LUMAWEngineInfo& engine, SymbView previous, SymbView word);

// A number or a fraction: "12", "1/2".
bool _LUMAWIsDigitsWithOneSlash(SymbView word);

// The hash of the word in lower case.
uint32_t _LUMAWHashFoldedWord(SymbView word, LdbNum language);

}  // namespace zo

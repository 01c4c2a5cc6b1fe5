// The calls that the core makes upward. Each is defined by its owner.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// Runs before every change of the input, and may lock the word that the list shows. `owner` is the head of a
// LUMAWSharedInfo. Defined in wordengine/.
LUMStatus _LUMAWAutoLockWord(LUMWordSymbChangeFlags& owner, bool punctuation, bool addition);

}  // namespace zo

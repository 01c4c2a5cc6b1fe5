// Fitting a finished word to keys that it did not come from.
#pragma once

#include <cstddef>

#include "lum/engine.h"

namespace zo {

// Runs a search of its own over the span. A word that does not fit is left with heavy error counts.
void _LUMAWSelLstRematchWord(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count,
                             SpellMode spellMode);

// Copies `word`, cut to the length of the stem remembered for `keyCount` keys. False, with `cut` untouched, when the
// word is shorter than that.
bool _LUMAWSelLstCutToStemLength(const LUMAWSharedInfo& shared, size_t keyCount, LUMAWPrivWordInfo& cut,
                                 const LUMAWPrivWordInfo& word);

}  // namespace zo

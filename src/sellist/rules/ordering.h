// Small corrections to the order that the ranking produced.
#pragma once

#include <cstddef>

#include "lum/engine.h"

namespace zo {

// These follow the sort.

// Raises the entries that the sort left below one that they beat.
void _LUMAWSelLstReorderPass(LUMAWSharedInfo& shared);
// Where the typed text was ranked like any candidate, finds it again and flags it as the typed entry.
void _LUMAWSelLstMarkExactEntry(LUMAWSharedInfo& shared);
// After a single key, entries such as ".com" go behind the single symbols.
void _LUMAWSelLstOneKeyLettersFirst(LUMAWEngineInfo& engine);

// These follow the choice of the default.

// Behind the first words of the preferred language that spell the keys, brings up those of the other language.
void _LUMAWSelLstInterleaveLanguages(LUMAWEngineInfo& engine);
// The best auto-spaced entry becomes the default, and those behind it go.
void _LUMAWSelLstKeepFirstSource57(LUMAWEngineInfo& engine);
// The word that the user went back to becomes the default, if it is listed.
void _LUMAWSelLstPreferReselectedWord(LUMAWEngineInfo& engine, size_t stemStart);

}  // namespace zo

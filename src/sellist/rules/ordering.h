// Small corrections to the order that the ranking produced.
#pragma once

#include <cstddef>

#include "lum/engine.h"

namespace zo {

// These follow the sort.
void _LUMAWSelLstReorderPass(LUMAWSharedInfo& shared);
void _LUMAWSelLstMarkExactEntry(LUMAWSharedInfo& shared);
void _LUMAWSelLstOneKeyLettersFirst(LUMAWEngineInfo& engine);

// These follow the choice of the default.
void _LUMAWSelLstInterleaveLanguages(LUMAWEngineInfo& engine);
void _LUMAWSelLstKeepFirstSource57(LUMAWEngineInfo& engine);
void _LUMAWSelLstPreferReselectedWord(LUMAWEngineInfo& engine, size_t stemStart);

}  // namespace zo

// Gives a candidate the capitals and small letters that the user typed.
#pragma once

#include <cstddef>

#include "lum/engine.h"

namespace zo {

// Also derives the completion length anew. `skipped`, unless 0, is the index of one symbol that no key stands for.
void _LUMAWSelLstApplyInputCase(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word, size_t start, size_t count,
                                size_t skipped = 0);

}  // namespace zo

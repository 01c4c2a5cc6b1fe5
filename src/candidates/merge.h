// The same word often arrives from several searches. The list keeps one entry, which takes the best of each.
#pragma once

#include "lum/engine.h"

namespace zo {

// Gives the word its priority class and language, and merges it into the entry of the same spelling if there is one.
// The word's hash must be set.
bool _LUMAWSelLstMergeDuplicate(LUMAWEngineInfo& engine, LUMAWPrivWordInfo& word);

// The class of a LUMAW_SOURCE_FALLBACK word.
inline LUMAWWordPriorityClass fallbackClass(const LUMAWSharedInfo& shared) {
  return shared.list.bAllowStems ? LUMAW_CLASS_FALLBACK : LUMAW_CLASS_WEAK;
}

}  // namespace zo

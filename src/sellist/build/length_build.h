// The build of the list for one input length: that of the positions which the word-symbol record counts right now.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

struct BuildResult {
  LUMStatus status = LUMSTATUS_NONE;
  uint8_t totalWords = 0;  // the entries that the host may show
  uint16_t gdbCode = 0;    // of the special word that a trace hit; else 0
};

// With `bStemOnly` it keeps the stem memory in step, searches nothing and leaves the list empty.
BuildResult _LUMAWSelLstBuildCore(LUMAWEngineInfo& engine, bool bStemOnly);

// Whether the text exactly as typed is to be an entry.
bool _LUMAWSelLstWantExactWord(const LUMAWSharedInfo& shared);

}  // namespace zo

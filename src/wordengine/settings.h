// What the engine itself needs of the settings; the host's calls are in lum/settings.h.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

// The settings of a freshly initialised engine.
Settings defaultSettings(uint8_t listSize);

// Forces a BuildMode up to ByScore on typed input; 0 leaves the choice to the build.
LUMStatus _LUMAWSetSelectionListMode(LUMAWEngineInfo* engine, uint32_t mode);

}  // namespace zo

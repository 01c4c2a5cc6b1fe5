// The texts that the list shows when the input is one of the two diagnostic key sequences.
#pragma once

#include "lum/engine.h"

namespace zo {

// The version texts and a line of settings.
void _LUMAWSelLstAddSettingsInfo(LUMAWEngineInfo& engine);

// The learned model's status line.
void _LUMAWSelLstAddMagicString(LUMAWEngineInfo& engine);

}  // namespace zo

// How the top of the list reads: the form of the default word, completions, the other language and corrections.
#pragma once

#include "lum/engine.h"

namespace zo {

void _LUMAWSelLstArrange(LUMAWEngineInfo& engine);

}  // namespace zo

// Making the ranked list presentable: marked entries go, and substitutions and fallbacks are resolved.
#pragma once

#include "lum/engine.h"

namespace zo {

void _LUMAWSelLstCleanup(LUMAWEngineInfo& engine);

// Lowers the class of the shortcuts whose substitution is listed as a word. Runs while the searches fill the list.
void _LUMAWSelLstClassSubstitutedWords(LUMAWEngineInfo& engine);

}  // namespace zo

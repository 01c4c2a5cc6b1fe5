// What the language database needs of the auto-substitution store, which defines these.
#pragma once

#include "lum/engine.h"

namespace zo {

// Called by every load, once `ldb.substitutions` describes the new image's list.
void _LUMAWASDBRefreshLdbLanguage(LUMAWEngineInfo& engine, LdbNum ldbNum, bool force);

// Whether the user has left entry `number` of the language's list switched on.
bool _LUMAWASDBIsLdbEntryEnabled(LUMAWEngineInfo& engine, LdbNum ldbNum, uint16_t number);

}  // namespace zo

// The host's word list (MDB) as a source of candidates. The engine never holds the list: every use walks it from the
// start through the host's callback. A list that is not registered, or is switched off, counts as empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// Adds the words that fit the span, for which a search must be set up. Earlier words of the list are likelier.
void _LUMAWMdbGetCandidates(LUMAWEngineInfo& engine, size_t start, size_t count, uint32_t pass);

bool _LUMAWMdbFindWord(LUMAWEngineInfo& engine, SymbView word, bool exactCase);

}  // namespace zo

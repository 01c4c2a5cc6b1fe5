// The list of auto-substitutions that a database may carry. The loader keeps its head in `ldb.substitutions`.
#pragma once

#include <span>

#include "ldb/image.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

struct LdbSubstitution {
  uint16_t number;  // place in the list, from 0
  LUMSimpleWord shortcut;
  LUMSimpleWord text;
};

// Part of a load. An image without the module has an absent list, and so has one whose head is damaged.
LUMStatus loadSubstitutionList(ByteView image, const ModuleDirectory& modules, LdbSubstitutionList& list);

// Both give LUMSTATUS_NO_MATCH, or the failure of the load, and leave `entry` alone when there is no such entry.
LUMStatus _LUMAWLdbASGetEntry(LUMAWEngineInfo& engine, LdbNum ldbNum, size_t number, LdbSubstitution& entry);
// Letter case is ignored.
LUMStatus _LUMAWLdbASFindShortcut(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, LdbSubstitution& entry);

// False while the list is switched off. `storedSpelling`, if given, receives the shortcut and may be `word` itself.
bool _LUMAWLdbASIsShortcut(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView word, bool exactCase,
                           std::span<LUMSYMB> storedSpelling = {});

// Offers the enabled entries to the running search of the input span.
LUMStatus _LUMAWLdbASGetCandidates(LUMAWEngineInfo& engine, LdbNum ldbNum, size_t start, size_t length, uint32_t pass);

}  // namespace zo

// When the smart editor can work, and the one language that it works in.
#pragma once

#include "core/engine_check.h"
#include "language/traits.h"
#include "ldb/load.h"
#include "ldb/lookup.h"

namespace zo {

// Not the language in use, which only a list build sets.
inline LdbNum editorLanguage(const LUMAWEngineInfo& engine) { return engine.pShared->languages.dwPrimaryLdbNum; }

inline LdbLookup findInEditorLanguage(LUMAWEngineInfo& engine, SymbView word) {
  return _LUMAWLdbFindWord(engine, editorLanguage(engine), LookupMode::Compounds, word);
}

inline uint32_t editorWordId(LUMAWEngineInfo& engine, SymbView word) {
  const LdbLookup lookup = findInEditorLanguage(engine, word);
  return lookup.found() ? lookup.dwWordId : LUMAW_LM_CLASS_UNK;
}

inline bool _LUMAWSmartEditUnavailable(LUMAWEngineInfo& engine) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  return isGroupALanguage(editorLanguage(engine)) || shared.stores.pRUDBInfo || shared.stores.pCDBInfo ||
         !shared.settings.bDlmEnabled || !_LUMAWIsContextPredictionAvailable(engine) || shared.languages.hasSecondary();
}

// The check with which the editor's exported functions start.
inline LUMStatus checkEditor(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  return _LUMAWSmartEditUnavailable(*engine) ? LUMSTATUS_STORE_EXCLUSIVE : LUMSTATUS_NONE;
}

}  // namespace zo

// From the engine's handle to the model, and the languages whose words count at the moment.
#pragma once

#include "core/engine_check.h"
#include "learning/model/block.h"
#include "lum/engine.h"

namespace zo::dlm {

inline ModelState& modelOf(const LUMAWEngineInfo& engine) { return engine.pShared->model; }
inline bool isAttached(const LUMAWEngineInfo& engine) { return modelOf(engine).pDLM != nullptr; }
// For an attached model.
inline LUMAWDLMInfo& blockOf(const LUMAWEngineInfo& engine) { return *modelOf(engine).pDLM; }

// The checks with which the model's exported functions start.
inline LUMStatus checkAttached(const LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  return isAttached(*engine) ? LUMSTATUS_NONE : LUMSTATUS_NO_DLM;
}
inline LUMStatus checkModel(const LUMAWEngineInfo* engine) {
  if (const LUMStatus status = checkAttached(engine)) return status;
  return blockOf(*engine).magic == kInitMarker ? LUMSTATUS_NONE : LUMSTATUS_CORRUPT_DB;
}

// The selected languages as word records hold them. Without a second language, both are the first.
struct SelectedLanguages {
  uint16_t first;
  uint16_t second;

  bool include(uint16_t language) const { return language == kAnyLanguage || language == first || language == second; }
};

inline SelectedLanguages selectedLanguages(const LUMAWEngineInfo& engine) {
  const Languages& languages = engine.pShared->languages;
  const LdbNum second = languages.hasSecondary() ? languages.dwSecondaryLdbNum : languages.dwPrimaryLdbNum;
  return {static_cast<uint16_t>(languages.dwPrimaryLdbNum), static_cast<uint16_t>(second)};
}

inline LdbNum primaryLanguage(const LUMAWEngineInfo& engine) { return engine.pShared->languages.dwPrimaryLdbNum; }

}  // namespace zo::dlm

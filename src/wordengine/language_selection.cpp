// Choosing one or two languages, and what the host can ask about them. The engine holds one database image at a time:
// choosing loads both to check them, and ends with the primary one current.
#include "base/language_id.h"
#include "core/engine_check.h"
#include "core/word_symb.h"
#include "language/active_language.h"
#include "ldb/load.h"
#include "learning/model/model.h"
#include "lum/word_engine.h"

namespace zo {
namespace {

// Takes the number from the loader, which reads sub-language 0 as 1. A failure leaves `selected` as it was.
LUMStatus loadInto(LUMAWEngineInfo& engine, LdbNum& selected, LdbNum wanted) {
  if (const LUMStatus status = _LUMAWLdbLoadLanguage(engine, wanted)) return status;
  selected = engine.pShared->languages.dwCurrentLdbNum;
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWLdbSetLanguage(LUMAWEngineInfo* engine, uint32_t primary, uint32_t secondary) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  const bool hasPrimary = languageId(primary) != language::kNone;
  const uint8_t secondaryId = languageId(secondary);
  if (!hasPrimary && secondaryId != language::kNone) return LUMSTATUS_NO_PRIMARY_LANG;
  if (hasPrimary && secondary == primary) return LUMSTATUS_SAME_LANG;

  _LUM_NoteShiftOrContextChanged(engine->wordSymb());
  engine->wordSymb().bSecondLanguageActive = false;
  _LUMAWLdbClearCaches(*engine);  // the host may have put another image under a number

  Languages& languages = engine->pShared->languages;
  if (secondaryId == language::kNone || secondaryId == language::kUnset) {
    languages.dwSecondaryLdbNum = 0;
  } else if (const LUMStatus status = loadInto(*engine, languages.dwSecondaryLdbNum, secondary)) {
    return status;
  }
  if (const LUMStatus status = loadInto(*engine, languages.dwPrimaryLdbNum, primary)) return status;
  resetActiveLanguage(*engine->pShared);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWLdbGetLanguage(LUMAWEngineInfo* engine, uint32_t* primary, uint32_t* secondary) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  const Languages& languages = engine->pShared->languages;
  if (!primary || (!secondary && languages.hasSecondary())) return LUMSTATUS_BAD_POINTER;
  *primary = languages.dwPrimaryLdbNum;
  if (secondary) *secondary = languages.dwSecondaryLdbNum;
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWLdbGetActiveLanguage(LUMAWEngineInfo* engine, uint32_t* active) {
  if (active) *active = 0;
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!active) return LUMSTATUS_BAD_POINTER;
  *active = activeLanguage(*engine->pShared);
  return LUMSTATUS_NONE;
}

uint8_t LUMAWSys_LDB_OK(LUMAWEngineInfo* engine) {
  if (_LUMAWSysCheckInit(engine) != LUMSTATUS_NONE) return 0;
  // A database that is merely switched off refuses this, and still counts as loaded.
  _LUMAWLdbEnsureReady(*engine, engine->pShared->languages.dwPrimaryLdbNum);
  return engine->wLdbLoadedMarker == kInitMarker;
}

uint8_t LUMAWIsNextWordPredictionSupported(LUMAWEngineInfo* engine) {
  if (_LUMAWSysCheckInit(engine) != LUMSTATUS_NONE) return 0;
  return _LUMAWLdbHasNextWordPrediction(*engine) || _LUMAW_DLM_IsNextWordPredictionReady(*engine);
}

// Adding and deleting a word for a host that need not know which store holds the user's words.
#include "core/engine_check.h"
#include "learning/model/model.h"
#include "learning/stores/context_store.h"
#include "learning/stores/dictionary.h"

using namespace zo;

LUMStatus LUMAWUDBAddWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  const LUMStatus ofModel = _LUMAW_DLM_AddWordInternal(*engine, {word, length});
  const LUMStatus ofDictionary = _LUMAWRUDBAddUserWord(*engine, {word, length}, kNewWordFrequency);
  return engine->pShared->modelInUse() ? ofModel : ofDictionary;
}

LUMStatus LUMAWUDBDeleteWord(LUMAWEngineInfo* engine, const LUMSYMB* word, uint16_t length) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  const LUMStatus ofModel = _LUMAW_DLM_DeleteWordInternal(*engine, {word, length});
  _LUMAWCDBDeleteWord(*engine, {word, length});
  const LUMStatus ofDictionary = _LUMAWRUDBDeleteUserWord(*engine, {word, length});
  return engine->pShared->modelInUse() ? ofModel : ofDictionary;
}

// How the host reads the finished list.
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "core/engine_check.h"
#include "core/word_shapes.h"
#include "lum/selection_list.h"

using namespace zo;

LUMStatus LUMAWSelLstGetWord(LUMAWEngineInfo* engine, LUMAWWordInfo** word, uint8_t index) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!word) return LUMSTATUS_BAD_POINTER;
  *word = nullptr;

  LUMAWSharedInfo& shared = *engine->pShared;
  if (shared.changes.bContextChanged || shared.changes.bInputChanged) return LUMSTATUS_REBUILD_PENDING;
  if (index >= activeList(shared).dwCount) return LUMSTATUS_OUT_OF_RANGE;
  *word = &activeList(shared).at(index);
  return LUMSTATUS_NONE;
}

LUMStatus LUMAWSelLstGetInlineWord(LUMAWEngineInfo* engine, LUMSimpleWord* word, uint8_t* notDefault) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!word || !notDefault) return LUMSTATUS_BAD_POINTER;
  *word = {};
  *notDefault = false;

  // Pressing shift leaves the text that is already shown as it is, so a changed context does not count here.
  const LUMAWSharedInfo& shared = *engine->pShared;
  if (shared.changes.bInputChanged) return LUMSTATUS_REBUILD_PENDING;
  const LUMAWSelLstInfo& list = activeList(shared);
  if (list.dwCount == 0) return LUMSTATUS_NONE;

  const uint32_t defaultIndex = shared.list.dwDefaultIndex;
  const bool showDefault = shared.list.bReselectedWordInList || _LUM_AreAllDigits(list.at(0).word());
  const uint32_t shown = showDefault && defaultIndex < list.dwCount ? defaultIndex : 0;
  _LUMAWCopyListWordToSimpleWord(list.at(shown), *word);
  *notDefault = shown != defaultIndex;
  return LUMSTATUS_NONE;
}

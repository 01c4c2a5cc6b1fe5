// The user picks an entry of the list: everything that adapts to the user hears which one won.
#include "candidates/storage.h"
#include "core/touch_model.h"
#include "language/active_language.h"
#include "learning/model/model.h"
#include "learning/stores/dictionary.h"
#include "lum/selection_list.h"
#include "sellist/learn_word.h"
#include "sellist/selection_history.h"
#include "trace/entries.h"

namespace zo {
namespace {

bool isVouchedForBySearch(const LUMAWPrivWordInfo& entry) {
  const uint8_t source = entry.source();
  return source != LUMAW_SOURCE_NONE && source != LUMAW_SOURCE_DIGIT && source <= LUMAW_SOURCE_LAST_SEARCH;
}

// The text as typed agrees with the taps by its nature, so it says something about them only when it was the default
// on merit: where it is always the default, that takes a dictionary's word for it.
void teachTouchModel(LUMAWEngineInfo& engine, uint8_t index, uint8_t selectionType) {
  const ListState& state = engine.pShared->list;
  const LUMAWPrivWordInfo& entry = activeList(*engine.pShared).at(index);
  const bool isDefault = index == state.dwDefaultIndex;
  if (entry.isTypedEntry() && !(state.bExactInListDefault ? isVouchedForBySearch(entry) : isDefault)) return;

  const bool chosen = selectionType != 0 || (!isDefault && !entry.isTypedEntry());
  _LUMSmartTouchNoteSelectedWord(engine.wordSymb(), entry.word(), chosen);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWSelLstSelWord(LUMAWEngineInfo* engine, uint8_t index, uint8_t selectionType) {
  LUMAWWordInfo* selected = nullptr;
  if (const LUMStatus status = LUMAWSelLstGetWord(engine, &selected, index)) return status;

  _LUMAWSelLstSaveHistory(*engine, index, selectionType);
  _LUMAWRUDBDemoteUnselectedWords(*engine, index);
  _LUMAW_DLM_DemoteUnselectedWords(*engine, index);
  teachTouchModel(*engine, index, selectionType);
  if (engine->pShared->list.bListTraceScored) _RKCTraceContext_NoteSelWord(*engine, index);
  const LUMStatus status = _LUMAWLearnSelectedWord(*engine, index);
  noteSelectedWordLanguage(*engine->pShared, selected->bLanguage);
  return status;
}

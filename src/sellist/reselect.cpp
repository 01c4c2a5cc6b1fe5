// Going back to a committed word: the keyboard turns it into input again, and the list it was chosen from returns.
#include "keyboard/reselect.h"

#include "base/saturate.h"
#include "candidates/storage.h"
#include "core/engine_check.h"
#include "learning/context_buffer.h"
#include "lum/selection_list.h"
#include "sellist/build/driver.h"
#include "sellist/rules/editing.h"
#include "sellist/selection_history.h"

namespace zo {
namespace {

void startEmptyList(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  _LUMAWSelLstInitStorage(engine, kFullCapacity, /*split=*/false);
  _LUMAWSelLstPrepareReselect(engine);
  shared.changes.bContextChanged = shared.changes.bInputChanged = false;
  shared.list.bListTraceScored = false;
}

// The word that was chosen becomes the default.
void restoreList(LUMAWSharedInfo& shared, const InputHistory& history, const LUMInputHistoryEntry& saved) {
  appendSavedEntries(shared, history.eventsOf(saved));
  shared.list.dwExactWordIndex = saved.bExactWordIndex;
  makeLeadingDefault(shared, saved.bSelectedIndex);
}

void listWordAlone(LUMAWSharedInfo& shared, SymbView word) {
  appendRecalledEntry(shared, word, kSlotPrimary, /*inputScore=*/1.0f);
  shared.list.dwExactWordIndex = shared.list.dwDefaultIndex = 0;
}

void reportIfAsked(uint8_t* out, bool value) {
  if (out) *out = value;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMAWReselectWord(LUMAWEngineInfo* engine, LUMKDBInfo* keyboard, const LUMSYMB* word, uint16_t length,
                            uint8_t* totalWords, uint8_t* defaultIndex, uint8_t* wasDefault, uint8_t* fromHistory) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!totalWords || !defaultIndex) return LUMSTATUS_BAD_POINTER;
  *totalWords = *defaultIndex = 0;
  reportIfAsked(wasDefault, false);
  reportIfAsked(fromHistory, false);

  const auto [status, saved] = _LUMKDB_ReselectWord(keyboard, word, length, _LUMAWHashContextWords(*engine));
  if (status) return status;

  LUMAWSharedInfo& shared = *engine->pShared;
  const LUMWordSymbInfo& wordSymb = *keyboard->pWordSymbInfo;
  startEmptyList(*engine);
  if (saved) {
    restoreList(shared, wordSymb.history, *saved);
  } else {
    listWordAlone(shared, wordSymb.reselection.sWord.text());
  }

  *totalWords = saturate<uint8_t>(activeList(shared).dwCount);
  *defaultIndex = static_cast<uint8_t>(shared.list.dwDefaultIndex);
  reportIfAsked(wasDefault, !saved || (saved->bSelectedIndex == saved->bDefaultIndex && saved->bSelectionType == 0));
  reportIfAsked(fromHistory, saved != nullptr);
  return LUMSTATUS_NONE;
}

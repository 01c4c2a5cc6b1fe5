// Applying the change events of another copy of the model. An event about a word that this copy lacks is ignored,
// unless it spells the word out.
#include "base/byte_view.h"
#include "base/scoped.h"
#include "learning/model/access.h"
#include "learning/model/categories.h"
#include "learning/model/model.h"
#include "learning/model/room.h"
#include "learning/model/scan.h"
#include "learning/model/word_search.h"
#include "learning/model/word_store.h"

namespace zo::dlm {
namespace {

void applyCategory(ModelState& model, const CategoryEvent& event) {
  _LUMAW_DLM_SetCategoryInfo(model, {.id = event.wCategory,
                                     .name = {event.sName.data(), event.bNameLen},
                                     .text = {event.sText.data(), event.bTextLen},
                                     .weight = event.fWeight,
                                     .noSmoothing = event.dwNoSmoothing,
                                     .backoff = event.fBackoff,
                                     .flags = event.dwFlags,
                                     .state = event.bState});
}

// Serves both the event that adds a word and the one that sets it; they differ only in the mode,
// which is passed on with the count. An event without a spelling does nothing.
void applyWord(ModelState& model, const WordEvent& event, CountMode mode) {
  if (event.bWordLen == 0) return;
  // Only the user makes words special.
  const Level level =
      isHostCategory(event.wCategory) ? std::clamp(event.bSource, kLevelScanned, kLevelListed) : event.bSource;
  _LUMAW_DLM_AddOrUpdateWord(
      model, {{event.sWord.data(), event.bWordLen}, event.wCategory, event.wLanguage, event.wCount, level, mode});
}

void updateNGram(ModelState& model, const NGramEvent& event, const SuccessorChange& update) {
  if (const auto table = tableOf(event.bOrder)) _LUMAW_DLM_UpdateNGram(model, *table, event.dwContextHash, update);
}

// Finds the word by its key, since the event carries no spelling. For an unknown word it ends
// before the context's counts are touched.
void applyNGram(ModelState& model, const NGramEvent& event, CountMode mode) {
  const Slot slot = _LUMAW_DLM_FindWordSlotByHash(model, event.word);
  LUMAWDLMWordRecord* word = wordAt(*model.pDLM, slot);
  if (!word) return;
  // Reordering moves records, so `word` may point at another word's record after this line. The
  // slot still names the right one, and the n-gram update goes by it.
  if (event.bCountWord && raiseWordCount(*model.pDLM, *word, event.wCount, mode)) _LUMAW_DLM_ReorderWord(model, slot);
  updateNGram(model, event, {slot, event.wCount, mode});
}

// What the host put into its categories is not unlearned.
Slot findUserWord(ModelState& model, const WordKey& key) {
  // kNoWord is 0xFFFF, beyond the 7000 slots, so wordAt gives null for it and a host word is
  // treated like an unknown one.
  return isHostCategory(key.wCategory) ? kNoWord : _LUMAW_DLM_FindWordSlotByHash(model, key);
}

void applyNGramRemoval(ModelState& model, const NGramEvent& event) {
  const Slot slot = findUserWord(model, event.word);
  LUMAWDLMWordRecord* word = wordAt(*model.pDLM, slot);
  if (!word) return;
  // A true result deletes the word as a whole. The n-gram tables name words by slot, so they are
  // cleaned right after, and the single successor needs no update of its own.
  if (event.bCountWord && _LUMAW_DLM_AdjustCount(*model.pDLM, word->count, -event.wCount)) {
    _LUMAW_DLM_DeleteWordBySlot(*model.pDLM, slot);
    _LUMAW_DLM_CleanNGramTables(model);
    return;
  }
  updateNGram(model, event, {slot, -event.wCount, CountMode::Additive});
}

void applyDemotion(ModelState& model, const WordKey& key) {
  if (_LUMAW_DLM_DemoteWord(model, findUserWord(model, key))) _LUMAW_DLM_CleanNGramTables(model);
}

// The other copy learned a word again that is deleted here: its marker becomes the word.
LUMAWDLMWordRecord* reviveMarker(ModelState& model, const WordSourceEvent& event) {
  // A marker is looked up under kAnyLanguage; only the hash and the category come from the event.
  const WordKey markerKey{event.word.dwHash, event.word.wCategory, kAnyLanguage};
  LUMAWDLMWordRecord* marker = wordAt(*model.pDLM, _LUMAW_DLM_FindWordSlotByHash(model, markerKey));
  if (!marker || marker->source != kLevelDeleted || event.bSource <= kLevelDeleted) return nullptr;
  // hasDeletedWords is left as it is: only its 0 makes a promise, and other markers may remain.
  marker->language = event.word.wLanguage;
  return marker;
}

void applyWordSource(ModelState& model, const WordSourceEvent& event) {
  LUMAWDLMWordRecord* word = wordAt(*model.pDLM, _LUMAW_DLM_FindWordSlotByHash(model, event.word));
  if (!word) word = reviveMarker(model, event);
  // Levels only rise here. A revived marker still has kLevelDeleted at this point, so std::max
  // gives it the event's level, while a word that already stands higher keeps its own.
  if (word && event.bSource >= kLevelDeleted && event.bSource <= kLevelExplicit) {
    word->source = std::max(word->source, event.bSource);
  }
}

// Compares the language exactly, so host words stored under kAnyLanguage stay unless that is the
// language asked for.
void deleteHostWords(ModelState& model, uint16_t language) {
  deleteWordsIf(model, [=](const LUMAWDLMWordRecord& word) {
    return isHostCategory(word.category) && word.language == language;
  });
}

LUMStatus applyEvents(LUMAWEngineInfo& engine, ByteView events);

// Only a batch and a reset have a result; any other event that cannot be applied is passed over.
LUMStatus applyEvent(LUMAWEngineInfo& engine, const LUM_SYNC_EventStruct& event) {
  ModelState& model = modelOf(engine);
  switch (event.eType) {
    case LUM_SYNC_EVENT_BATCH: return applyEvents(engine, {event.batch.abEvents.data(), event.batch.bLength});
    // formatBlock already counts one up and applyEvents adds another, so a counter of 41 stands at
    // 43 after a reset event.
    case LUM_SYNC_EVENT_RESET: return LUMAWDLMReset(&engine);
    case LUM_SYNC_EVENT_CATEGORY_INFO: applyCategory(model, event.category); break;
    case LUM_SYNC_EVENT_ADD_WORD: applyWord(model, event.word, CountMode::Additive); break;
    case LUM_SYNC_EVENT_SET_WORD: applyWord(model, event.word, CountMode::AtLeast); break;
    case LUM_SYNC_EVENT_DELETE_WORD:
      _LUMAW_DLM_DeleteWordInternal(engine, {event.deletedWord.sWord.data(), event.deletedWord.bWordLen});
      break;
    case LUM_SYNC_EVENT_ADD_NGRAM: applyNGram(model, event.nGram, CountMode::Additive); break;
    case LUM_SYNC_EVENT_SET_NGRAM: applyNGram(model, event.nGram, CountMode::AtLeast); break;
    case LUM_SYNC_EVENT_REMOVE_NGRAM: applyNGramRemoval(model, event.nGram); break;
    case LUM_SYNC_EVENT_DEMOTE_WORD: applyDemotion(model, event.demotedWord); break;
    case LUM_SYNC_EVENT_SET_WORD_SOURCE: applyWordSource(model, event.wordSource); break;
    case LUM_SYNC_EVENT_DELETE_CATEGORY: LUMAWDLMDeleteCategory(&engine, event.wCategory); break;
    case LUM_SYNC_EVENT_DELETE_CATEGORY_WORDS: deleteHostWords(model, event.wLanguage); break;
    case LUM_SYNC_EVENT_DELETE_CATEGORY_LANGUAGE:
      LUMAWDLMDeleteCategoryLanguage(&engine, event.categoryLanguage.wCategory, event.categoryLanguage.wLanguage);
      break;
    case LUM_SYNC_EVENT_SCANNED_TEXT: _LUMAW_DLM_NoteScannedSpan(model, event.dwTextHash); break;
    default: break;
  }
  return LUMSTATUS_NONE;
}

// Each batch is smaller than the one around it, which bounds the recursion.
LUMStatus applyEvents(LUMAWEngineInfo& engine, ByteView events) {
  ModelState& model = modelOf(engine);
  const ScopedValue applying{model.bDLMApplyingEvents, true};
  // The step uses the size read inside the loop, so an event skipped by `continue` is stepped over
  // like any other.
  for (uint8_t size = 0; !events.empty(); events = events.from(size)) {
    size = events.u8(kEventSizeOffset);
    // A size of 0 would keep the loop on the same event, and one beyond the rest would lead past
    // the end. Events ahead of the bad one stay applied.
    if (size < kEventHeaderSize || size > events.size()) return LUMSTATUS_BAD_PARAM;
    LUM_SYNC_EventStruct event{};
    if (LUM_SYNC_ConvertEventToStruct(events.data(), size, &event) != LUMSTATUS_NONE) continue;

    _LUMAW_DLM_MakeRoom(model, /*additions=*/1);
    const LUMStatus status = applyEvent(engine, event);
    if (!model.pDLM) return LUMSTATUS_NO_DLM;  // detached by a host that was asked for room
    // Counted before the status is looked at, because a failed batch may have changed the model
    // already. A batch counts on top of its events: one that holds three applied events adds 4.
    add(model.pDLM->updateCounter, 1);
    if (status != LUMSTATUS_NONE) return status;
  }
  return LUMSTATUS_NONE;
}

}  // namespace
}  // namespace zo::dlm

using namespace zo::dlm;

// A null pointer is refused even with a length of 0, while any other pointer with length 0
// succeeds and changes nothing.
LUMStatus LUMAWDLMHandleEvents(LUMAWEngineInfo* engine, const LUM_SYNC_Event* events, uint32_t length) {
  if (const LUMStatus status = checkModel(engine)) return status;
  if (!events) return LUMSTATUS_BAD_POINTER;
  return applyEvents(*engine, {events, length});
}

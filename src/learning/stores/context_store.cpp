/*
 * Keeps a ring of recent text in step with the context buffer. A committed word goes to the ring
 * first and to the context buffer second. Where the two may have drifted apart, the sync compares
 * the tail of the ring with the buffered words and writes them again if they differ. Ring
 * positions count up to the capacity, where the newest text ends, so a position found earlier is
 * stale once a word is appended.
 */
#include "learning/stores/context_store.h"

#include "core/engine_check.h"
#include "learning/context_buffer.h"
#include "learning/stores/context_image.h"
#include "learning/stores/substitutions.h"

namespace zo {
namespace {

// The spelling changes in the caller's own symbols. _LUMAWCDBNoteWord therefore pushes the word to
// the context buffer after this call, so that both hold the same spelling.
void _LUMAWCDBAddWord(LUMAWEngineInfo& engine, ContextImage& store, std::span<LUMSYMB> word) {
  adoptShortcutSpelling(engine, word, /*exactCase=*/true);
  store.appendWord({word.data(), word.size()});
}

void addCopy(LUMAWEngineInfo& engine, ContextImage& store, SymbView word) {
  LUMSimpleWord copy{};
  copy.setText(word);
  _LUMAWCDBAddWord(engine, store, {copy.sString.data(), copy.wLen});
}

// The smallest ring is longer than six words with their spaces.
bool _LUMAWCDBTailMatchesContext(const LUMAWEngineInfo& engine, const ContextImage& store) {
  const CaseRules rules = contextCaseRules(engine);
  uint32_t position = store.capacity();
  for (const LUMSimpleWord& word : engine.pShared->context.asWords) {
    if (word.wLen == 0) continue;
    // The walk runs backwards from the newest word. For the context "the cat" the tail has to be "
    // the cat ": a space, then t, a, c, a space, and so on.
    if (store[--position] != u' ') return false;
    for (size_t i = word.wLen; i-- > 0;) {
      if (!rules.isOrLowersTo(store[--position], word.sString[i])) return false;
    }
  }
  // Without the space before the oldest word, the end of a longer stored word would pass as a
  // match.
  return store[--position] == u' ';
}

void reset(LUMAWEngineInfo& engine, ContextImage& store) {
  store.clear();
  _LUMAWCDBSyncContext(engine);
}

}  // namespace

void _LUMAWCDBNoteWord(LUMAWEngineInfo& engine, LUMAWWordInfo& word) {
  if (auto store = ContextImage::enabled(engine)) _LUMAWCDBAddWord(engine, *store, word.wordSymbs());
  _LUMAWContextPushWord(engine, word.word());
}

void _LUMAWCDBNoteSubstitution(LUMAWEngineInfo& engine, const LUMAWWordInfo& word) {
  auto store = ContextImage::enabled(engine);
  if (!store) return;
  const auto last = store->newestWord();
  if (!last || last->end + 1 != store->capacity()) return;

  // Copied before the ring moves on. With "see" as the last word and "brb" as the shortcut, the
  // tail becomes "see brb", a break, then "see" again, so the next word follows "see".
  const LUMSimpleWord lastWord = store->text(*last);
  addCopy(engine, *store, word.word());
  store->_LUMAWCDBEndContext();
  addCopy(engine, *store, lastWord.text());
}

void _LUMAWCDBSyncContext(LUMAWEngineInfo& engine) {
  auto store = ContextImage::enabled(engine);
  if (!store) return;
  const auto& words = engine.pShared->context.asWords;
  // With an empty context the tail check would compare no word at all, so the text is ended
  // instead.
  if (words[0].wLen != 0 && _LUMAWCDBTailMatchesContext(engine, *store)) return;

  store->_LUMAWCDBEndContext();
  // Slot 0 holds the newest word, so the slots are written from the last one down.
  for (size_t slot = words.size(); slot-- > 0;) {
    if (words[slot].wLen != 0) addCopy(engine, *store, words[slot].text());
  }
}

LUMStatus _LUMAWCDBDeleteWord(LUMAWEngineInfo& engine, SymbView word) {
  if (!isWordLength(word.size())) return LUMSTATUS_BAD_PARAM;
  auto store = ContextImage::attached(engine);
  if (!store) return LUMSTATUS_NO_CDB;
  if (!engine.pShared->settings.bCdbEnabled) return LUMSTATUS_USER_AS_OFF;

  const CaseRules rules = contextCaseRules(engine);
  // The walk goes on from the begin of a word that may just have been blanked, which relies on
  // blanking to leave positions as they are.
  for (auto stored = store->newestWord(); stored; stored = store->wordBefore(stored->begin)) {
    if (stored->end == store->capacity() || stored->length() != word.size()) continue;
    if (rules.alike(store->text(*stored).text(), word)) store->_LUMAWCDBBlankRange(*stored);
  }
  return LUMSTATUS_NONE;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWCDBInit(LUMAWEngineInfo* engine, LUMAWCDBInfo* image, uint16_t size, LUMAWDBWriteCallback write) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  LUMAWSharedInfo& shared = *engine->pShared;
  if (!isImageWithSize(image, size)) return LUMSTATUS_BAD_POINTER;
  if (image && (size < kMinCDBSize || size % 2 != 0)) return LUMSTATUS_BAD_SIZE;
  if (image && shared.model.pDLM) return LUMSTATUS_STORE_EXCLUSIVE;

  // Needs the previous pointer, so it comes before the new one is stored.
  const LUMStatus outcome = attachOutcome(shared.stores.pCDBInfo, image, size);
  shared.stores.pCDBInfo = image;
  engine->pfCDBWriteCallback = write;
  if (auto store = ContextImage::attached(*engine)) {
    if (!store->adopt(size)) reset(*engine, *store);
    store->_LUMAWCDBEndContext();  // what is noted from now on does not continue the old text
  }
  shared.settings.bCdbEnabled = image != nullptr;
  return outcome;
}

LUMStatus LUMAWCDBReset(LUMAWEngineInfo* engine) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  auto store = ContextImage::attached(*engine);
  if (!store) return LUMSTATUS_NO_CDB;
  reset(*engine, *store);
  return LUMSTATUS_NONE;
}

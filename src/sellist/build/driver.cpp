/*
 * Brings the candidate list up to date by rebuilding from the first key that changed.
 * LUMAWSelLstBuild checks its arguments and calls buildChangedLengths, which folds new languages
 * and locks into the abSymbChanged marks, rewinds to the keys before the first mark and then
 * builds length after length through _LUMAWSelLstBuildCore. bListBuiltLength and the marks carry
 * over between calls. If a reselected word is still missing from the finished list, its text
 * replaces the input and the build runs again.
 */
#include "sellist/build/driver.h"

#include <algorithm>

#include "base/scoped.h"
#include "base/symbols.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "core/editing.h"
#include "core/engine_check.h"
#include "core/input_queries.h"
#include "sellist/build/length_build.h"
#include "sellist/stem_memory.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

// A setting that was on at any time in the word may have shaped its stems.
void noteSettingsOfWord(LUMAWSharedInfo& shared) {
  ListState& state = shared.list;
  // A built length of 0 means that a new word begins. After that this function can only turn the
  // flags on, so switching a setting off in mid-word does not clear them.
  if (state.bListBuiltLength == 0) state.bCorrectionsInWord = state.bExpandSubstInWord = false;
  if (shared.settings.dwSpellCorrectionMode != SpellCorrectionMode::Off) state.bCorrectionsInWord = true;
  if (shared.settings.bExpandAutoSubstitutions) state.bExpandSubstInWord = true;
}

void noteLanguages(LUMAWSharedInfo& shared) {
  ListState& state = shared.list;
  const Languages& languages = shared.languages;
  if (state.dwBuiltPrimaryLdbNum == languages.dwPrimaryLdbNum &&
      state.dwBuiltSecondaryLdbNum == languages.dwSecondaryLdbNum) {
    return;
  }
  state.dwBuiltPrimaryLdbNum = languages.dwPrimaryLdbNum;
  state.dwBuiltSecondaryLdbNum = languages.dwSecondaryLdbNum;
  // With every key marked, the rewind starts from nothing. The lock marks must go too, or
  // acceptLocks, which runs next, could take change marks away again.
  std::fill_n(shared.changes.abSymbChanged.begin(), shared.pWordSymbInfo->bSymbCount, true);
  std::fill_n(shared.changes.abSymbLocked.begin(), shared.pWordSymbInfo->bSymbCount, false);
}

// Locking the first word leaves the builds of its keys valid.
void acceptLocks(LUMAWSharedInfo& shared) {
  const auto positions = shared.pWordSymbInfo->positions();
  const auto firstLock = std::ranges::find_if(positions, endsLock);
  // A lock that ends on the third key gives 3, so those of the first three keys that are marked as
  // locked lose their change mark, while later keys keep theirs. Without a lock the length is 0
  // and no change mark is dropped.
  const size_t firstLockedLength = firstLock == positions.end() ? 0 : firstLock - positions.begin() + 1;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (shared.changes.abSymbLocked[i] && i < firstLockedLength) shared.changes.abSymbChanged[i] = false;
    shared.changes.abSymbLocked[i] = false;
  }
}

bool exactWordHasFunctionKey(const LUMAWEngineInfo& engine) {
  const auto word = exactTypedWord(engine);
  return word && std::ranges::any_of(word->text(), isFunctionKeySymb);
}

BuildResult buildFirstKeys(LUMAWEngineInfo& engine, uint8_t length, bool bStemOnly) {
  // The core takes its length from bSymbCount, so the count is lowered for this call.
  // bListBuiltLength is set after it, because the core reads the old value as the length of the
  // build before.
  const ScopedValue symbCount{engine.wordSymb().bSymbCount, length};
  const BuildResult result = _LUMAWSelLstBuildCore(engine, bStemOnly);
  engine.pShared->list.bListBuiltLength = length;
  return result;
}

// Goes back to the list of the keys before the first one that changed.
void rewindToFirstChange(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const uint8_t built = std::min(shared.list.bListBuiltLength, engine.wordSymb().bSymbCount);
  uint8_t unchanged = 0;
  while (unchanged < built && !shared.changes.abSymbChanged[unchanged]) ++unchanged;
  // Deleting keys alone needs no rewind: with 5 keys built and 3 left unchanged, bListBuiltLength
  // stays 5, which shows the core that the input shrank. If the fourth of 5 keys changed, 3 keys
  // are built again below and the caller goes on with 4 and 5.
  if (unchanged == built) return;

  if (unchanged > 0) {
    buildFirstKeys(engine, unchanged, /*bStemOnly=*/false);
  } else {
    shared.list.bListBuiltLength = 0;
    shared.stems.bResetPending = true;
  }
}

// Whether the first `length` keys get no list of their own: the user never saw one, and it could not change the stem.
bool isStemOnly(const LUMAWSharedInfo& shared, size_t length) {
  const LUMWordSymbInfo& wordSymb = *shared.pWordSymbInfo;
  const LUMSymbInfo& last = wordSymb.sPositions[length - 1];
  // This reads the key behind the prefix, so `length` must be at least 1 and below bSymbCount, as
  // the loop in buildChangedLengths ensures.
  const bool insideTrace = last.isTraced() && wordSymb.sPositions[length].bTraceId == last.bTraceId;
  return insideTrace || last.eInputKind == InputKind::Explicit || last.wGroupId != 0 || shared.changes.bRestored ||
         (!shared.settings.bIncrementalBuilds && _LUM_HasAmbiguousSymbs(wordSymb));
}

BuildResult buildChangedLengths(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const uint8_t length = engine.wordSymb().bSymbCount;
  if (shared.changes.bContextChanged) {
    shared.changes.bContextChanged = false;
    _LUMAWSelLstPrepareReselect(engine);
  }
  shared.changes.bInputChanged = false;
  noteSettingsOfWord(shared);
  noteLanguages(shared);
  acceptLocks(shared);
  shared.list.bExactWordHasFunctionKey = exactWordHasFunctionKey(engine);

  rewindToFirstChange(engine);
  for (size_t shorter = shared.list.bListBuiltLength + 1; shorter < length; ++shorter) {
    buildFirstKeys(engine, static_cast<uint8_t>(shorter), isStemOnly(shared, shorter));
  }
  // isStemOnly reads bRestored for each shorter length, so the flag has to last until the loop is
  // done.
  shared.changes.bRestored = false;
  const BuildResult result = buildFirstKeys(engine, length, /*bStemOnly=*/false);

  uint32_t& flags = activeList(shared).dwListFlags;
  // The length is tested as well, since _LUMAWSelLstWantExactWord can be true for empty input when
  // bExactInList is set.
  flags = _LUMAWSelLstWantExactWord(shared) && length > 0 ? flags | kListWantsExactWord : flags & ~kListWantsExactWord;
  return result;
}

// The replayed keys did not bring the reselected word into the list, so the word itself becomes the input.
void spellOutReselectedWord(LUMWordSymbInfo& wordSymb) {
  Reselection& reselection = wordSymb.reselection;
  const LUMSimpleWord word = reselection.sWord;
  _LUM_RestoreWordSymbs(wordSymb, word.text());
  reselection.sWord = word;
  reselection.bActive = true;
  reselection.bRestored = reselection.bRestoredUntilInput = false;
}

}  // namespace

void _LUMAWSelLstPrepareReselect(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  ListState& state = shared.list;
  const Reselection& reselection = engine.wordSymb().reselection;
  const uint8_t length = engine.wordSymb().bSymbCount;

  _LUMAWStemReset(shared);
  _LUMAWSelLstReset(engine);
  state.bListInputShrank = state.bCorrectionsInWord = state.bExpandSubstInWord = false;
  state.bListBuiltLength = length;
  if (reselection.bActive) std::fill_n(shared.changes.abSymbChanged.begin(), length, false);
  if (reselection.sWord.wLen == 0 || length == 0) return;

  LUMAWPrivWordInfo stem = _LUMAWInitListWordFromSimpleWord(reselection.sWord);
  state.bCorrectionsInWord = stem.wWordLen != length;
  // Slot n + 1 holds the stem of the first n keys. A word of 5 symbols on 4 keys goes into slots
  // 2, 3 and 4 with 4, 3 and 2 symbols left to complete. Once the keys outnumber the symbols, the
  // completion stays 0.
  for (size_t typed = 1; typed < length; ++typed) {
    if (typed <= stem.wWordLen) stem.wCompletionLen = static_cast<uint16_t>(stem.wWordLen - typed);
    _LUMAWStemStoreWord(shared.stems, stem, typed + 1, /*builtLength=*/0);
  }
}

}  // namespace zo

using namespace zo;

LUMStatus LUMAWSelLstBuild(LUMAWEngineInfo* engine, uint8_t* totalWords, uint8_t* defaultIndex, uint16_t* gdbCode) {
  if (const LUMStatus status = _LUMAWSysCheckInit(engine)) return status;
  if (!totalWords || !defaultIndex || !gdbCode) return LUMSTATUS_BAD_POINTER;
  *totalWords = *defaultIndex = 0;
  *gdbCode = 0;

  LUMWordSymbInfo& wordSymb = engine->wordSymb();
  if (wordSymb.bSymbCount > kMaxWordLength) {
    _LUMAWSelLstReset(*engine);
    return LUMSTATUS_ERROR;
  }

  const BuildResult result = buildChangedLengths(*engine);
  ListState& state = engine->pShared->list;
  *totalWords = result.totalWords;
  *gdbCode = result.gdbCode;
  if (state.dwDefaultIndex == kNoEntry) {
    state.dwDefaultIndex = kNoDefaultChosen;
  } else {
    *defaultIndex = static_cast<uint8_t>(state.dwDefaultIndex);
  }

  if (wordSymb.reselection.bRebuildPending) {
    // Clearing the flag before the recursive call is what lets the second pass end.
    wordSymb.reselection.bRebuildPending = false;
    if (!state.bReselectedWordInList) {
      spellOutReselectedWord(wordSymb);
      return LUMAWSelLstBuild(engine, totalWords, defaultIndex, gdbCode);
    }
  }
  // An empty list counts as no match only while gdbCode is 0; otherwise the status of the build
  // stands.
  return activeList(*engine->pShared).dwCount == 0 && result.gdbCode == 0 ? LUMSTATUS_NO_MATCH : result.status;
}

/*
 * Moves single entries of an already ranked list to better positions instead of sorting it again.
 * One group of steps repairs what the sort left behind and finds the typed text in its final
 * order. The other starts from dwDefaultIndex, so it has to run once the default is known. In
 * modes 3 and 4 the repair is limited to punctuated words, and the languages are not interleaved.
 */
#include "sellist/rules/ordering.h"

#include <algorithm>
#include <array>
#include <utility>

#include "candidates/compare.h"
#include "sellist/rules/editing.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

using Entry = LUMAWPrivWordInfo;

bool ranksAhead(const LUMAWSharedInfo& shared, const Entry& a, const Entry& b) {
  return _LUMAWSelLstCompareWords(shared, a, b, CompareUse::OrderCheck) > 0;
}

void raisePunctuatedWordsAboveCompletions(LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  const auto firstCompletion = findEntry(list, [](const Entry& entry) { return !entry.bExactLength; });
  if (!firstCompletion) return;
  size_t place = *firstCompletion;
  for (size_t position = place + 1; position < list.dwCount; ++position) {
    const Entry& entry = list.at(position);
    if (isTermPunctSource(entry.bWordSource) && ranksAhead(shared, entry, list.at(place))) {
      // `place` advances past the raised word, so the next one is compared with the same
      // completion and lands behind this one. From A c1 c2 p1 p2 the result is A p1 p2 c1 c2 if
      // both punctuated words beat c1.
      _LUMAWSelLstMoveEntryUp(shared, position, place++);
    }
  }
}

// The comparison is not transitive, so the sort can leave a word below one that it beats. For the same reason each
// word moves only once.
void raiseEachAboveFirstWorse(LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  std::array<bool, kMaxCandidates> handled{};
  for (size_t position = list.dwCount - 1; position > 0;) {
    const Entry& entry = list.at(position);
    const auto isWorse = [&](const Entry& other) { return ranksAhead(shared, entry, other); };
    // Marks are kept by record slot, because positions shift with each move. After a move another
    // entry has slid into `position`, so the position is looked at again and is left only once its
    // entry is marked. Each turn either marks a slot or steps up, which ends the loop.
    if (std::exchange(handled[list.pdwOrder[position]], true)) {
      --position;
    } else if (const auto worse = findEntry(list, 0, position, isWorse)) {
      _LUMAWSelLstMoveEntryUp(shared, position, *worse);
    }
  }
}

bool spellsKeysIn(const Entry& entry, uint8_t languageSlot) {
  return !isExcludedSource(entry.bWordSource) && entry.bInexactCount == 0 && entry.wCompletionLen == 0 &&
         (entry.bLanguage == languageSlot || entry.bLanguage == kSlotBoth);
}

bool isAutoSpace(const Entry& entry) { return entry.source() == LUMAW_SOURCE_AUTO_SPACE; }

}  // namespace

void _LUMAWSelLstReorderPass(LUMAWSharedInfo& shared) {
  // The repair loop starts at dwCount - 1, which would wrap on an empty list.
  if (activeList(shared).dwCount < 2 || shared.pWordSymbInfo->bSymbCount == 0) return;
  if (_LUMAWSelLstModeIs3Or4(shared)) {
    raisePunctuatedWordsAboveCompletions(shared);
  } else {
    raiseEachAboveFirstWorse(shared);
  }
}

void _LUMAWSelLstMarkExactEntry(LUMAWSharedInfo& shared) {
  LUMAWSelLstInfo& list = activeList(shared);
  ListState& state = shared.list;
  Entry& typed = list.pRecords[0];  // it is stored first
  if (!state.bExactInListAsCandidate || typed.bWordSource != LUMAW_SOURCE_EXACT) return;
  if (state.dwExactWordIndex < list.dwCount) return;
  // The record is matched by address, not by text, so another entry with the same spelling cannot
  // be taken for it.
  if (const auto position = findEntry(list, [&](const Entry& entry) { return &entry == &typed; })) {
    typed.bWordSource |= kTypedEntryFlag;
    state.dwExactWordIndex = static_cast<uint32_t>(*position);
  }
}

void _LUMAWSelLstOneKeyLettersFirst(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  if (list.dwCount == 0 || engine.wordSymb().bSymbCount != 1) return;
  size_t lastLetter = 0;
  for (size_t position = list.dwCount - 1; position > 0; --position) {
    const SymbView word = list.at(position).word();
    if (word.size() == 1) lastLetter = std::max(lastLetter, position);
    if (lastLetter > position && _LUMAWSelLstIsNonLetterWord(word)) {
      // The letters behind the moved entry slide up by one, hence the decrement. In a, .com, b, c
      // the entry .com goes to position 3 and the last letter is then at 2. Walking upwards keeps
      // several such entries in their old order.
      _LUMAWSelLstMoveEntryDown(shared, position, lastLetter--);
    }
  }
}

void _LUMAWSelLstInterleaveLanguages(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  if (!shared.languages.hasSecondary() || engine.wordSymb().bSymbCount == 0) return;
  if (!hasDefault(shared) || _LUMAWSelLstModeIs3Or4(shared)) return;

  const LUMAWSelLstInfo& list = activeList(shared);
  const ListState& state = shared.list;
  const size_t last = list.dwCount - 1;  // it stays where it is
  const size_t primaryEnd = std::min<size_t>(last, state.dwDefaultIndex + shared.settings.bPrimaryFence);
  size_t place = state.dwDefaultIndex;
  while (place < primaryEnd && spellsKeysIn(list.at(place), state.bPreferredLangSlot)) ++place;

  // With the default at 0 and fences of 3 and 2, P1 P2 P3 P4 S1 S2 S3 x becomes P1 P2 P3 S1 S2 P4
  // S3 x. A word marked for both languages passes for either one.
  const size_t secondaryEnd = place + shared.settings.bSecondaryFence;
  for (size_t position = place; position < last && place < secondaryEnd; ++position) {
    const Entry& entry = list.at(position);
    if (spellsKeysIn(entry, state.bOtherLangSlot) && !isTermPunctSource(entry.bWordSource)) {
      _LUMAWSelLstMoveEntryUp(shared, position, place++);
    }
  }
}

void _LUMAWSelLstKeepFirstSource57(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  const LUMAWSelLstInfo& list = activeList(shared);
  const size_t defaultIndex = shared.list.dwDefaultIndex;
  const auto first = findEntry(list, defaultIndex, list.dwCount, isAutoSpace);
  if (!first) return;
  // dwDefaultIndex itself does not change; the entry moved to that position becomes the default.
  _LUMAWSelLstMoveEntryUp(shared, *first, defaultIndex);
  deleteEntriesIf(shared,
                  [&](const Entry& entry, size_t position) { return position > defaultIndex && isAutoSpace(entry); });
}

void _LUMAWSelLstPreferReselectedWord(LUMAWEngineInfo& engine, size_t stemStart) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWSelLstInfo& list = activeList(shared);
  const Reselection& reselection = engine.wordSymb().reselection;
  if (!reselection.bActive || stemStart != 0) return;
  const auto found = findEntry(list, [&](const Entry& entry) { return entry.word() == reselection.sWord.text(); });
  if (!found) return;
  shared.list.bReselectedWordInList = true;
  // `found` is a position, so the entry is edited before makeLeadingDefault can reorder the list.
  list.at(*found).wSubstitutionLen = 0;
  makeLeadingDefault(shared, *found);
}

}  // namespace zo

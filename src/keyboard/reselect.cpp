#include "keyboard/reselect.h"

#include <span>
#include <utility>

#include "base/hash.h"
#include "base/scoped.h"
#include "base/symbols.h"
#include "core/input_queries.h"
#include "core/word_symb.h"
#include "keyboard/input_modes.h"
#include "keyboard/key_lookup.h"
#include "keyboard/page_cache.h"
#include "keyboard/replay.h"

namespace zo {
namespace {

const LUMInputHistoryEntry* findHistoryEntry(const InputHistory& history, SymbView word, uint32_t contextHash) {
  const uint32_t wordHash = _LUM_HashSymbs(word);
  const LUMInputHistoryEntry* newest = nullptr;
  for (size_t age = 0; age < kHistoryEntries; ++age) {
    const LUMInputHistoryEntry& entry = history.sEntries[history.indexOfAge(age)];
    if (entry.isEmpty()) break;
    if (entry.dwWordHash != wordHash) continue;
    if (entry.dwContextHash == contextHash) return &entry;
    if (!newest) newest = &entry;
  }
  return newest;
}

// A key may carry the symbol as one of its later forms, such as an accented letter.
void bringFormToFront(LUMSymbAlternative& alternative, LUMSYMB symb) {
  for (size_t form = 0; form < alternative.bSymbCount; ++form) {
    if (alternative.sLower[form] != symb && alternative.sUpper[form] != symb) continue;
    std::swap(alternative.sLower[0], alternative.sLower[form]);
    std::swap(alternative.sUpper[0], alternative.sUpper[form]);
    return;
  }
}

// A key such as ".com" carries each of its symbols, but enters all of them, or as many as the word has room for.
bool standsFor(std::span<const LUMSymbInfo> entered, LUMSYMB symb) {
  if (entered.size() != 1 || entered.front().eSymbType == SymbType::FunctionKey) return false;
  return entered.front().eInputKind != InputKind::Expanded || entered.front().firstLower() == symb;
}

bool pressKeyOf(LUMKDBInfo& kdb, LUMSYMB symb) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  const LUMSYMB lower = _LUM_SymToLower(symb, wordSymb.dwLocale);
  const PageId page{kdb.dwKdbNum, kdb.dwKdbNum == kdb.dwFirstKdbNum ? kdb.wFirstPageNum : kdb.wSecondPageNum};
  uint16_t keyId = kNoKeyId;
  if (_LUMKDB_FindKeyBySymb(kdb, lower, page, /*firstSymbolOnly=*/true, keyId) &&
      _LUMKDB_FindKeyBySymb(kdb, lower, page, /*firstSymbolOnly=*/false, keyId)) {
    return false;
  }

  const uint8_t heldBefore = wordSymb.bSymbCount;
  LUMSYMB functionKey = 0;
  if (LUMKDB_ProcessKey(&kdb, keyId, /*time=*/0, kNoListIndex, &functionKey) || functionKey) return false;
  if (!standsFor(wordSymb.positions().subspan(heldBefore), lower)) {
    wordSymb.bSymbCount = heldBefore;
    return false;
  }
  bringFormToFront(wordSymb.positions().back().sAlternatives[0], symb);
  return true;
}

// A failure leaves no input.
LUMStatus typeAgain(LUMKDBInfo& kdb, SymbView word) {
  LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  LUMClearAllSymbs(&wordSymb);
  for (size_t i = 0; i < word.size(); ++i) {
    const LUMStatus status = pressKeyOf(kdb, word[i])
                                 ? LUMSTATUS_NONE
                                 : LUMAddExplicitSymb(&wordSymb, word[i], /*time=*/0, ShiftState::None, kNoListIndex);
    if (status) {
      LUMClearAllSymbs(&wordSymb);
      return status;
    }
    const bool capital = _LUM_SymIsUpper(word[i], wordSymb.dwLocale);
    wordSymb.sPositions[i].eShiftState = capital ? ShiftState::Shift : ShiftState::None;
  }
  return LUMSTATUS_NONE;
}

void markReselected(LUMWordSymbInfo& wordSymb, const LUMSimpleWord& word) {
  Reselection& reselection = wordSymb.reselection;
  reselection.sWord = word;
  reselection.bActive = reselection.bRebuildPending = true;
  reselection.bRestored = reselection.bRestoredUntilInput = false;
  reselection.bAmbiguous = _LUM_HasAmbiguousSymbs(wordSymb);
  _LUM_NoteShiftOrContextChanged(wordSymb);
}

}  // namespace

ReselectedInput _LUMKDB_ReselectWord(LUMKDBInfo* kdb, const LUMSYMB* word, size_t length, uint32_t contextHash) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return {status};
  if (!word) return {LUMSTATUS_BAD_POINTER};
  if (!isWordLength(length)) return {LUMSTATUS_OUT_OF_RANGE};
  LUMSimpleWord copy{};  // the caller's may lie in a record that is about to be cleared
  copy.setText({word, length});

  closeMultitapSequence(*kdb);
  const ScopedValue modes{kdb->dwStateBits, kKdbAmbiguousMode | (kdb->dwStateBits & kKdbDiscreteMode)};
  const LUMInputHistoryEntry* entry = findHistoryEntry(kdb->pWordSymbInfo->history, copy.text(), contextHash);
  if (!entry || _LUMKDB_ReplayInput(*kdb, *entry)) {
    entry = nullptr;
    if (const LUMStatus status = typeAgain(*kdb, copy.text())) return {status};
  }
  markReselected(*kdb->pWordSymbInfo, copy);
  return {LUMSTATUS_NONE, entry};
}

}  // namespace zo

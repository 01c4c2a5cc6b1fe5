#include "sellist/spell_check.h"

#include "base/saturate.h"
#include "base/scoped.h"
#include "candidates/compare.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "candidates/store_word.h"
#include "core/match_table.h"
#include "ldb/candidate_search.h"
#include "sellist/build/exact_spelling.h"
#include "sellist/gather.h"
#include "sellist/typed_input.h"

namespace zo {
namespace {

constexpr float kTypedTextScore = 65535.0f;

void addTypedText(LUMAWEngineInfo& engine) {
  const auto typed = exactTypedWord(engine);
  if (!typed) return;
  LUMAWPrivWordInfo word = _LUMAWInitListWordFromSimpleWord(*typed);
  word.bWordSource = kTypedEntryFlag;
  word.fRankScore = word.fKeyMatchScore = kTypedTextScore;
  word.fWordProb = 1.0f;
  word.bExactLength = true;
  engine.pShared->list.bAllowStems = false;
  engine.pShared->list.wMaxCandLength = engine.wordSymb().bSymbCount;
  _LUMAWSelLstStoreWord(engine, word, kPassPlain);
}

void askSources(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  const Languages& languages = engine.pShared->languages;
  const size_t length = engine.wordSymb().bSymbCount;
  const auto search = [&](LdbNum language) {
    _LUMAWLdbGetCandidates(engine, language, 0, length, kPassPlain, SpellMode::Exact, /*markPredicted=*/false);
  };

  _LUMAWGetWordsFromSources(engine, 0, length, kPassPlain, LUMAW_GATHER_STORES, SpellMode::Exact);
  search(ldbNum);
  if (languages.hasSecondary()) {
    search(ldbNum == languages.dwPrimaryLdbNum ? languages.dwSecondaryLdbNum : languages.dwPrimaryLdbNum);
  }
  _LUMAWGetWordsFromSources(engine, 0, length, kPassPlain, LUMAW_GATHER_SUBSTITUTIONS, SpellMode::Exact);
}

void _LUMAWBuildSpellCheckList(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  LUMAWSharedInfo& shared = *engine.pShared;
  Settings& settings = shared.settings;
  _LUM_PrepareLockedSymbs(engine.wordSymb(), {}, ldbNum);
  _LUMAWSelLstInitStorage(engine, kFullCapacity, /*split=*/false);
  _LUMAWSelLstReset(engine);
  shared.list.bListIndexValid = false;

  LUMAWSelLstInfo& list = activeList(shared);
  const ScopedValue forcedMode{settings.dwForcedBuildMode, static_cast<uint32_t>(BuildMode::ByExactness)};
  const ScopedValue listMode{settings.dwSelectionListMode, SelectionListMode::Low};
  const ScopedValue buildMode{list.dwBuildMode, BuildMode::ByExactness};
  shared.list.bCorrectionsInWord = settings.dwSpellCorrectionMode != SpellCorrectionMode::Off;
  shared.list.bExpandSubstInWord = settings.bExpandAutoSubstitutions;

  addTypedText(engine);
  askSources(engine, ldbNum);
  if (list.dwCount == 0) return;

  markExactSpelling(engine);
  demoteWeakEntries(list);
  sortByRank(shared, 0, static_cast<int32_t>(list.dwCount) - 1);
  shared.list.dwDefaultIndex = 0;
}

}  // namespace

LUMStatus _LUMAWSpellCheckWord(LUMAWEngineInfo& engine, LdbNum ldbNum, uint8_t& count, uint8_t& defaultIndex) {
  LUMAWSharedInfo& shared = *engine.pShared;
  if (engine.wordSymb().bSymbCount > kMaxWordLength) return LUMSTATUS_ERROR;
  shared.changes.bInputChanged = false;
  _LUMAWBuildSpellCheckList(engine, ldbNum);

  shared.list.bListBuiltLength = engine.wordSymb().bSymbCount;
  activeList(shared).dwListFlags |= kListWantsExactWord;
  count = saturate<uint8_t>(activeList(shared).dwCount);
  defaultIndex = static_cast<uint8_t>(shared.list.dwDefaultIndex);
  return count == 0 ? LUMSTATUS_NO_MATCH : LUMSTATUS_NONE;
}

}  // namespace zo

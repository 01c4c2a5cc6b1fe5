#include "sellist/learn_word.h"

#include <algorithm>

#include "base/symbols.h"
#include "candidates/storage.h"
#include "ldb/lookup.h"
#include "learning/model/model.h"
#include "learning/stores/dictionary.h"
#include "sellist/stem_memory.h"

namespace zo {
namespace {

// In any letter case.
bool isKnownToAnyStore(LUMAWEngineInfo& engine, SymbView word) {
  const Languages& languages = engine.pShared->languages;
  const auto inLanguage = [&](LdbNum language) {
    return _LUMAWLdbFindWord(engine, language, LookupMode::Compounds, word).found();
  };
  return inLanguage(languages.dwPrimaryLdbNum) ||
         (languages.hasSecondary() && inLanguage(languages.dwSecondaryLdbNum)) ||
         _LUMAWRUDBFindWord(engine, word, {.languageSlot = kSlotBoth, .exactCase = false}) ||
         _LUMAW_DLM_FindWordEx(engine, word, /*includeDatabaseWords=*/true, /*exactCase=*/false);
}

bool isMadeOfPieces(const LUMAWSharedInfo& shared, uint8_t index) {
  const LUMAWSelLstInfo& list = activeList(shared);
  const bool merelyTyped = index == shared.list.dwExactWordIndex && (list.dwListFlags & kListTypedWordKnown) == 0;
  return shared.pWordSymbInfo->bSymbCount > 0 && list.at(index).wPrefixLen != 0 && !merelyTyped;
}

// The pieces end where the stem memory marked a prefix. Only the known ones are learned, each with and without the
// punctuation that joins it to the piece before. Returns the outcome if the word proves to be a single piece, for then
// it has been learned as a whole.
std::optional<LUMStatus> learnPieces(LUMAWEngineInfo& engine, SymbView word, const WordUse& use) {
  const size_t keys = engine.wordSymb().bSymbCount;
  LUMStatus failure = LUMSTATUS_NONE;
  bool learnedWhole = false;
  size_t start = 0;
  for (size_t key = 1; key <= keys; ++key) {
    const size_t end =
        key == keys ? word.size() : std::min(_LUMAWStemGetPrefixLength(*engine.pShared, key), word.size());
    if (end <= start) continue;
    for (SymbView piece = word.substr(start, end - start); !piece.empty(); piece.remove_prefix(1)) {
      const bool whole = piece.size() == word.size();
      if (whole || isKnownToAnyStore(engine, piece)) {
        const LUMStatus status = _LUMAWLearnWord(engine, piece, use);
        if (status && status != LUMSTATUS_INVALID_CHARS) failure = status;
        learnedWhole = learnedWhole || whole;
      }
      if (!_LUM_IsPunctSymb(piece.front())) break;
    }
    start = end;
  }
  return learnedWhole ? std::optional{failure} : std::nullopt;
}

}  // namespace

LUMStatus _LUMAWLearnWord(LUMAWEngineInfo& engine, SymbView word, const WordUse& use) {
  if (word.empty()) return LUMSTATUS_NONE;
  if (word.size() > kMaxWordLength) return LUMSTATUS_OUT_OF_RANGE;

  const LUMAWSharedInfo& shared = *engine.pShared;
  const bool delayed = use.wordId == 0 && shared.settings.bUDBDelayedReorderTyped != 0;
  const Lesson lesson{.change = use.mode == LearningMode::Typed ? 0 : 1,  // a typed word was counted when selected
                      .origin = delayed ? LearnOrigin::TypedDelayed : LearnOrigin::Chosen,
                      .noCreate = use.traced,
                      .withContext = true};
  // The model goes first: it needs the context as it was before the word joined it. Switched off, it learns nothing.
  const bool modelTakesPart = shared.modelInUse();
  const LUMStatus modelStatus = modelTakesPart ? _LUMAW_DLM_ScanSpan(engine, word, lesson) : LUMSTATUS_NONE;
  const LUMStatus storeStatus = _LUMAWUDBLearnWord(engine, word, use.source, use.languageSlot, use.mode, use.traced);

  if (!shared.stores.pRUDBInfo && !shared.model.pDLM) return LUMSTATUS_NO_USER_STORE;
  return modelTakesPart ? modelStatus : storeStatus;
}

LUMStatus _LUMAWLearnSelectedWord(LUMAWEngineInfo& engine, uint8_t index) {
  const LUMWordSymbInfo& wordSymb = engine.wordSymb();
  const LUMAWPrivWordInfo& entry = activeList(*engine.pShared).at(index);
  const WordUse use{.mode = LearningMode::Selected,
                    .traced = wordSymb.bListTraceCaseApplied || wordSymb.bListTraceDoubleLetter,
                    .source = entry.bWordSource,
                    .languageSlot = entry.bLanguage,
                    .wordId = entry.dwWordId};

  if (isMadeOfPieces(*engine.pShared, index)) {
    if (const auto outcome = learnPieces(engine, entry.word(), use)) return *outcome;
  }
  const LUMStatus status = _LUMAWLearnWord(engine, entry.word(), use);
  return status == LUMSTATUS_INVALID_CHARS ? LUMSTATUS_NONE : status;
}

}  // namespace zo

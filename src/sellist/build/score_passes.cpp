#include "sellist/build/score_passes.h"

#include <algorithm>

#include "base/hash.h"
#include "candidates/storage.h"
#include "ldb/language_model.h"
#include "ldb/load.h"
#include "sellist/rules/input_scores.h"

namespace zo {
namespace {

constexpr float kRepeatDivisor = 10.0f;
constexpr float kUserWordBias = 1073741824.0f;  // the user's stores add 2^30 to their frequencies
constexpr float kUserWordDivisor = 10.0f;

// The words of one language, with or without a prefix. Taking them together spares the model most changes of context.
struct Sweep {
  uint8_t slot;
  LdbNum language;
  bool prefixed;
  // What the model found for the context since the last refresh, and the powers that it took, which hold for any.
  // Between two words only their scoring and a refresh run: the refresh lets go of the contexts, and the scoring makes
  // the sweep's language current, which loads no image once one word has been scored with the model, since that needs
  // the image in place. Every sweep refreshes before it scores its first word, so the sweeps of a list share this.
  ListScoring& scoring;
  bool refreshed = false;
  uint32_t prefixHash = 0;  // of the prefix that the model's context ends with
};

bool takesPart(const LUMAWSharedInfo& shared, const Sweep& sweep, const LUMAWPrivWordInfo& word) {
  if (word.dwWordId == 0 || isTermPunctSource(word.bWordSource) || word.source() == LUMAW_SOURCE_AUTO_SPACE) {
    return false;
  }
  if ((word.wPrefixLen != 0) != sweep.prefixed) return false;
  return word.bSearchLanguage == sweep.slot ||
         (word.bSearchLanguage == kSlotBoth && shared.languages.dwActiveLdbNum == sweep.language);
}

void scoreInContext(LUMAWEngineInfo& engine, Sweep& sweep, LUMAWPrivWordInfo& word) {
  const uint32_t prefixHash = _LUM_HashSymbs({word.awWord.data(), word.wPrefixLen});
  if (!sweep.refreshed || prefixHash != sweep.prefixHash) {
    _LUMAWLdbLMRefreshContext(engine, sweep.language, &word);
    sweep.refreshed = true;
    sweep.prefixHash = prefixHash;
    sweep.scoring.contexts = {};
  }

  LUMAWPrivWordInfo scored = word;
  _LUMAWLdbLMScoreListWord(engine, sweep.language, scored, sweep.scoring);
  const ListState& state = engine.pShared->list;
  const float learned = baseSource(word.bWordSource) == LUMAW_SOURCE_DLM ? word.fWordProb : 0.0f;
  word.fWordProb = state.fLdbMixWeight * scored.fWordProb + state.fDLMMixWeight * learned;
  word.bContextOrder = std::max(word.bContextOrder, scored.bContextOrder);
}

float penalized(float score) {
  const float lowered = score / kRepeatDivisor;
  return lowered == 0.0f ? 1.0f : lowered;
}

// A prediction should not repeat a recent word, unless that word is part of the n-gram which predicts it.
void _LUMAWSelLstPenalizeRecentWords(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word) {
  for (size_t slot = std::max(word.bContextOrder - 1, 0); slot < kContextWordCount; ++slot) {
    if (shared.context.asWords[slot].wLen != 0 && shared.ldb.lmContext.adwLMContextWordIds[slot] == word.dwWordId - 1) {
      word.fKeyMatchScore = penalized(word.fKeyMatchScore);
      word.fInputScore = penalized(word.fInputScore);
      return;
    }
  }
}

void rescore(LUMAWEngineInfo& engine, Sweep& sweep, LUMAWPrivWordInfo& word) {
  const bool predicting = engine.wordSymb().bSymbCount == 0;
  if (predicting && word.bContextOrder == 0) {
    word.fWordProb = 1.0f;
  } else {
    scoreInContext(engine, sweep, word);
  }
  if (predicting) _LUMAWSelLstPenalizeRecentWords(*engine.pShared, word);
}

// Neither predicted by the context nor completed, and corrected by swapped letters at most, or by anything on a trace.
bool fitsAsTyped(const ListState& state, const LUMAWPrivWordInfo& word) {
  return word.bContextOrder == 0 && word.wCompletionLen == 0 &&
         (word.bEditCount == word.bTransposeCount || state.bInputTraced);
}

void runSweep(LUMAWEngineInfo& engine, Sweep sweep) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWSelLstInfo& list = activeList(shared);
  const bool hasModel = shared.modelInUse() || _LUMAWIsContextPredictionAvailable(engine);
  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& word = list.at(position);
    if (!takesPart(shared, sweep, word)) continue;
    if (hasModel) rescore(engine, sweep, word);
    float& best = shared.list.fBestPlainWordProb;
    if (fitsAsTyped(shared.list, word)) best = std::max(best, word.fWordProb);
  }
}

void recheckLanguage(LUMAWEngineInfo& engine, ListScoring& scoring, uint8_t slot, LdbNum language) {
  runSweep(engine, {.slot = slot, .language = language, .prefixed = false, .scoring = scoring});
  runSweep(engine, {.slot = slot, .language = language, .prefixed = true, .scoring = scoring});
}

float adjustedProbability(const ListState& state, const LUMAWPrivWordInfo& word) {
  const uint8_t source = baseSource(word.bWordSource);
  if (source == LUMAW_SOURCE_DLM) return word.fWordProb * state.fDLMMixWeight;
  if (state.fBestPlainWordProb == 0.0f) return word.fWordProb;
  if (source == LUMAW_SOURCE_MDB) return state.fBestPlainWordProb;
  if (source != LUMAW_SOURCE_ASDB && !(source == LUMAW_SOURCE_RUDB && word.bIsUserWord)) return word.fWordProb;
  const float frequency = word.fWordProb > kUserWordBias ? word.fWordProb - kUserWordBias : 1.0f;
  return (frequency + state.fBestPlainWordProb) / kUserWordDivisor;
}

}  // namespace

void _LUMAWSelLstRecheckLdb(LUMAWEngineInfo& engine) {
  const Languages& languages = engine.pShared->languages;
  engine.pShared->list.fBestPlainWordProb = 0.0f;
  ListScoring scoring;
  recheckLanguage(engine, scoring, kSlotPrimary, languages.dwPrimaryLdbNum);
  if (languages.hasSecondary()) recheckLanguage(engine, scoring, kSlotSecondary, languages.dwSecondaryLdbNum);
}

void _LUMAWSelLstAdjustModeScores(LUMAWSharedInfo& shared) {
  if (!_LUMAWSelLstModeIs3Or4(shared)) return;
  LUMAWSelLstInfo& list = activeList(shared);
  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& word = list.at(position);
    if (word.dwWordId == 0) word.fWordProb = adjustedProbability(shared.list, word);
  }
}

void _LUMAWSelLstComputeFinalScores(LUMAWSharedInfo& shared) {
  LUMAWSelLstInfo& list = activeList(shared);
  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& word = list.at(position);
    word.fRankScore = inputScoreInUse(shared, word) * word.fWordProb;
  }
}

}  // namespace zo

// How far the list may rely on the model, which grows with the number of contexts that it has seen more than once.
#include "learning/model/access.h"
#include "learning/model/model.h"
#include "learning/model/ngrams.h"
#include "learning/model/successors.h"

namespace zo {

using namespace dlm;

namespace {

constexpr uint32_t kUsableSum = 2;
constexpr uint32_t kBigramsWhenReady = 100;
constexpr uint32_t kBigramsWhenMature = 1000;
constexpr uint32_t kChangesBetweenCounts = 10;

struct Weights {
  float young;
  float ready;
  float mature;
};

// The less the language database knows about context, the more the model's word counts.
constexpr Weights kBesideNGrams{0.25f, 0.3f, 0.32f};
constexpr Weights kBesideSimplerModel{0.3f, 0.4f, 0.5f};
constexpr Weights kBesideWordList{0.75f, 0.85f, 0.95f};
constexpr float kFastAdaptationWeight = 0.8f;
constexpr float kPredictionWeight = 0.55f;

bool _LUMAW_DLM_IsNGramEntryUsable(const LUMAWDLMInfo& block, const NGramEntry& bigram, SelectedLanguages languages) {
  if (bigram.isInline()) return false;
  uint32_t sum = 0;
  for (const LUMAWDLMSuccessor& successor : Successors{block.nGramTables[kBigramTable], bigram}) {
    const LUMAWDLMWordRecord* word = wordAt(block, successor.slotId);
    if (word && languages.include(word->language)) sum += successor.count;
    if (sum >= kUsableSum) return true;
  }
  return false;
}

// Every list build asks, so the count is kept for a while, and a mature model's until the languages change.
uint32_t _LUMAW_DLM_CountUsableBigrams(const LUMAWEngineInfo& engine) {
  if (!engine.pShared->modelInUse()) return 0;
  const LUMAWDLMInfo& block = blockOf(engine);
  const SelectedLanguages languages = selectedLanguages(engine);
  UsableBigramCache& cache = modelOf(engine).usableBigrams;
  const bool sameLanguages = cache.dwFirstLanguage == languages.first && cache.dwSecondLanguage == languages.second;
  const bool isRecent = block.updateCounter - cache.dwUpdateCounter <= kChangesBetweenCounts;
  if (sameLanguages && (isRecent || cache.dwCount >= kBigramsWhenMature)) return cache.dwCount;

  cache = {0, block.updateCounter, languages.first, languages.second};
  for (const NGramEntry& bigram : entriesOf(block.nGramTables[kBigramTable])) {
    if (_LUMAW_DLM_IsNGramEntryUsable(block, bigram, languages) && ++cache.dwCount == kBigramsWhenMature) break;
  }
  return cache.dwCount;
}

const Weights& weightsFor(const ListState& build) {
  if (build.bLdbNextWordReady) return kBesideNGrams;
  return build.bCtxPredictionAvailable || build.bActiveLdbHasHC ? kBesideSimplerModel : kBesideWordList;
}

}  // namespace

bool _LUMAW_DLM_IsNextWordPredictionReady(LUMAWEngineInfo& engine) {
  return engine.pShared->settings.bContextBasedPrediction && _LUMAW_DLM_CountUsableBigrams(engine) >= kBigramsWhenReady;
}

float _LUMAW_DLM_GetCandidateWeight(LUMAWEngineInfo& engine, bool noInput) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  if (!shared.modelInUse()) return 0.0f;
  if (shared.settings.bFastAdaptation) return kFastAdaptationWeight;
  if (noInput) return kPredictionWeight;

  const Weights& weights = weightsFor(shared.list);
  const uint32_t bigrams = _LUMAW_DLM_CountUsableBigrams(engine);
  if (bigrams >= kBigramsWhenMature) return weights.mature;
  return bigrams >= kBigramsWhenReady ? weights.ready : weights.young;
}

}  // namespace zo

// How likely one given word is after a context, by what the user has written: for the list's two-word candidates, and
// for the smart editor.
#include "learning/model/back_off.h"
#include "learning/model/model.h"
#include "learning/model/word_search.h"

namespace zo {

using namespace dlm;

namespace {

constexpr uint32_t kReliableSum = 5;
constexpr float kEditorBackoff = 0.3f;
// A word that was written less often may be the very slip that the editor looks for.
constexpr int kMinCountForEditor = 3;
constexpr uint8_t kUnigramOrder = 1;

bool predictsFromContext(const LUMAWEngineInfo& engine) {
  return engine.pShared->modelInUse() && engine.pShared->settings.bContextBasedPrediction;
}

WordFilter trustedUserWords(const LUMAWEngineInfo& engine) {
  return {kBuiltInCategory, selectedLanguages(engine), /*includeUntrusted=*/false};
}

ModelProbability scoreOf(const LUMAWDLMWordRecord& word, float probability, uint8_t order) {
  return {word.source == kLevelDeleted ? 1.0f : probability * kCertainty, order};
}

Smoothing editorSmoothing(uint8_t order, uint8_t ownDepth) {
  return {.reliableSum = kReliableSum,
          .backoff = kEditorBackoff,
          .pads = order > kUnigramOrder,
          .discount = order <= ownDepth,
          .emptyCount = 1};
}

}  // namespace

bool _LUMAW_DLM_ScoreCandidateInContext(LUMAWEngineInfo& engine, SymbView previous, SymbView candidate,
                                        ModelProbability& score, LUMSimpleWord* variant) {
  if (!predictsFromContext(engine)) return false;
  const uint32_t hash = _LUMAW_DLM_HashWord(candidate);
  const uint32_t foldedHash = _LUMAW_DLM_HashWordFolded(candidate);
  const WordFilter filter = trustedUserWords(engine);
  LUMSimpleWord nearest{};
  nearest.setText(previous);
  const ContextWords context =
      _LUMAW_DLM_GetContextWords(engine, filter.languages.first, /*markSentenceStart=*/true, {&nearest, 1});

  BackOff backOff{modelOf(engine), filter};
  std::optional<ModelProbability> bestVariant;
  for (const size_t table : kTablesLongestFirst) {
    for (const auto& [word, count, probability] : backOff.predict(context, table, {.reliableSum = kReliableSum})) {
      if (word->foldedHash != foldedHash || word->length != candidate.size()) continue;
      score = scoreOf(*word, probability, orderOf(table));
      if (word->hash == hash) {
        if (variant) variant->wLen = 0;
        return true;
      }
      if (variant && (!bestVariant || score.probability > bestVariant->probability)) {
        bestVariant = score;
        *variant = spellingOf(blockOf(engine), *word);
      }
    }
  }
  if (bestVariant) score = *bestVariant;
  return bestVariant.has_value();
}

ModelProbability _LUMAW_DLM_GetWordContextProb(LUMAWEngineInfo& engine, SymbView word, uint8_t ownDepth) {
  if (!predictsFromContext(engine)) return {};
  const uint32_t hash = _LUMAW_DLM_HashWord(word);
  const auto vouchesForWord = [&](const LUMAWDLMWordRecord& record, uint16_t count, const Smoothing& smoothing) {
    return record.hash == hash && record.length == word.size() && count - smoothing.discount >= kMinCountForEditor;
  };
  const WordFilter filter = trustedUserWords(engine);
  const ContextWords context = _LUMAW_DLM_GetContextWords(engine, filter.languages.first, /*markSentenceStart=*/true);

  BackOff backOff{modelOf(engine), filter};
  for (const size_t table : kTablesLongestFirst) {
    const Smoothing smoothing = editorSmoothing(orderOf(table), ownDepth);
    for (const auto& [record, count, probability] : backOff.predict(context, table, smoothing)) {
      if (vouchesForWord(*record, count, smoothing)) return scoreOf(*record, probability, orderOf(table));
    }
  }
  const Smoothing smoothing = editorSmoothing(kUnigramOrder, ownDepth);
  for (const LUMAWDLMWordRecord& record : wordsOf(blockOf(engine))) {
    if (record.category != kBuiltInCategory || !vouchesForWord(record, record.count, smoothing)) continue;
    return scoreOf(record, backOff.unigrams(smoothing).probabilityOf(record.count), kUnigramOrder);
  }
  return {};
}

}  // namespace zo

/*
 * Turns the counts of learned words into probabilities, one order at a time. BackOff keeps the
 * mass still to be given out: predict() gathers a context's successors, shares the mass among them
 * and stores what is left, and unigrams() offers that to the words' own counts. The order of calls
 * therefore changes the result.
 */
#include "learning/model/back_off.h"

#include "learning/model/successors.h"

namespace zo::dlm {
namespace {

bool admits(const WordFilter& filter, const LUMAWDLMWordRecord& word) {
  return word.category == filter.category && filter.languages.include(word.language);
}

bool isUntrusted(Level level) { return level > kLevelDeleted && level < kLevelTrusted; }

}  // namespace

Distribution::Distribution(uint32_t sum, const Smoothing& smoothing, float mass)
    : smoothing_{smoothing}, isReliable_{sum >= smoothing.reliableSum}, mass_{mass} {
  // With a sum of 3, a reliable sum of 5, padding and a discount of 1, total_ is 5 - 1 = 4. A
  // padded sum no larger than the discount gives 1, which avoids a wrapped subtraction and a
  // division by 0.
  const uint32_t padded = smoothing.pads ? std::max(sum, smoothing.reliableSum) : sum;
  total_ = padded > smoothing.discount ? static_cast<float>(padded - smoothing.discount) : 1.0f;
}

Predictions BackOff::_LUMAW_DLM_CollectSuccessors(const ContextWords& context, size_t table) {
  Predictions kept{};
  const std::optional<uint32_t> hash = _LUMAW_DLM_HashContext(context, table);
  const std::optional<size_t> entry = hash ? _LUMAW_DLM_FindNGramEntry(model_, table, *hash) : std::nullopt;
  if (!entry) return kept;

  const LUMAWDLMInfo& block = *model_.pDLM;
  const LUMAWDLMNGramTable& nGrams = block.nGramTables[table];
  for (const LUMAWDLMSuccessor& successor : Successors{nGrams, nGrams.entries[*entry]}) {
    const LUMAWDLMWordRecord* word = wordAt(block, successor.slotId);
    if (!word || !admits(filter_, *word)) continue;
    if (filter_.includeUntrusted || !isUntrusted(word->source)) kept.push({word, successor.count, 0.0f});
  }
  return kept;
}

Predictions BackOff::predict(const ContextWords& context, size_t table, const Smoothing& smoothing) {
  Predictions predictions = _LUMAW_DLM_CollectSuccessors(context, table);
  uint32_t sum = 0;
  for (const Prediction& prediction : predictions) sum += prediction.count;

  Distribution distribution{sum, smoothing, mass_};
  for (Prediction& prediction : predictions) {
    prediction.probability = distribution.probabilityOf(prediction.count);
    distribution.note(prediction.count);
  }
  // A single word seen 3 times, without discount and with a reliable sum of at most 3, gets 3/4 of
  // the mass and leaves 1/4.
  mass_ = distribution.massLeft();
  return predictions;
}

Distribution BackOff::unigrams(const Smoothing& smoothing) const {
  // At most 7000 words of at most 65,535 each cannot overflow this sum.
  uint32_t sum = 0;
  for (const LUMAWDLMWordRecord& word : wordsOf(*model_.pDLM)) {
    if (word.source > kLevelDeleted && admits(filter_, word)) sum += word.count;
  }
  return {sum, smoothing, mass_};
}

}  // namespace zo::dlm

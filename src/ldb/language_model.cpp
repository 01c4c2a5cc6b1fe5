// Scores a word by the longest n-gram that ends in it. Each longer context that lacks the word scales the result by its
// back-off weight, and the class bigram answers when no n-gram does.
#include "ldb/language_model.h"

#include <algorithm>
#include <span>

#include "base/symbols.h"
#include "ldb/image.h"
#include "ldb/load.h"
#include "ldb/model_context.h"
#include "ldb/model_tables.h"
#include "ldb/probability.h"

namespace zo {
namespace {

// Turns the model's stored logs into probabilities for one word or for two in a row. A word is
// looked up behind the hashed contexts, longest first; the match carries its probability or the
// collected back-offs, and the caller multiplies that with certainty or with the class score. The
// n-gram pair scorer hashes the first word as if it had just joined the context and multiplies its
// probability with that of the second. Indexes and tables belong to one language's database, so
// that one has to be current before they are read.
constexpr size_t kMaxPairOrder = 3;

struct ClassScore {
  float probability;
  uint16_t wordCost;
  uint16_t bigramCost;
};

// Within a pass, the powers of values that came up before are taken from it.
ClassScore _LUMAWLdbLMGetClassProbability(const LUMAWEngineInfo& engine, uint32_t word, uint32_t previousClass,
                                          ListScoring* pass = nullptr) {
  const ClassBigramModel& model = engine.pShared->ldb.lm.sClasses;
  if (!hasUsableClassModel(*engine.pShared) || word >= model.dwWordCount) return {rankProbability(word), 0, 0};
  if (!hasReadableTables(model)) return {};

  // The class was found at the last refresh, which may have been in the other language.
  if (previousClass >= model.wClassCount) previousClass = 0;
  // The table has one row for each previous class: with 50 classes, class 7 after class 3 is entry
  // 3 * 50 + 7 = 157.
  const uint32_t pair = previousClass * model.wClassCount + _LUMAWLdbGetUnigram(engine, word);

  // Brings both values to the wider of the two packings so that one scale fits them: with 8 and 6
  // bits, a 6-bit 63 becomes 63 << 2 = 252.
  const uint32_t width = std::max(model.wWordBits, model.wBigramBits);
  const auto widened = [&](uint32_t table, uint32_t bits, uint32_t index) {
    return readPacked(currentImage(engine), table, bits, index) << (width - bits);
  };
  const uint32_t wordValue = widened(model.dwWordValues, model.wWordBits, word);
  const uint32_t bigramValue = widened(model.dwBigramValues, model.wBigramBits, pair);

  const float wordLog = logValue(wordValue, model.sScale);
  const float bigramLog = logValue(bigramValue, model.sScale);
  const float wordPower = pass ? pass->wordValues.of(wordLog, wordValue) : exponential(wordLog);
  const float bigramPower = pass ? pass->pairValues.of(bigramLog, bigramValue) : exponential(bigramLog);
  const float probability = wordPower * kCertainty * bigramPower;
  // At a width of 8 bits this is 512, so a stored 200 costs 312 and the costs run from 257 to 512.
  // A cost of 0 is thus left to mean that there is no class score.
  const uint32_t fullCost = 2U << width;
  return {finiteOrZero(probability), static_cast<uint16_t>(fullCost - wordValue),
          static_cast<uint16_t>(fullCost - bigramValue)};
}

struct NgramMatch {
  uint8_t order;  // 0 when no n-gram ends in the word
  float weight;   // its probability, from 0 to 1, times the back-offs; without one, the back-offs alone

  float scaled(float probability) const { return finiteOrZero(weight * probability); }
};

// `hashes[k - 1]` identifies the context of k words.
NgramMatch _LUMAWLdbALMGetLogProb(LUMAWEngineInfo& engine, HeldContexts& contexts,
                                  RecentExponentials<1>& backOffWeights, std::span<const uint32_t> hashes,
                                  uint32_t word) {
  float logBackOff = 0;
  // Runs from the longest context to the shortest. If the two-word context is stored but lacks the
  // word, its back-off joins the sum, and a hit after one word then yields the power of its log
  // probability plus that back-off. A context that is not stored adds nothing.
  for (size_t length = hashes.size(); length > 0; --length) {
    const NgramContext* context = contexts.find(engine, length, hashes[length - 1]);
    if (!context) continue;
    if (const std::optional<uint32_t> child = context->_LUMAWLdbALMFindChild(word)) {
      return {context->order(), exponential(context->logProbability(*child) + logBackOff)};
    }
    logBackOff += context->logBackOff();
  }
  // Within a pass, every word without a match has gone through the same contexts and ends with the
  // same sum, so one kept power is enough.
  return {0, backOffWeights.of(logBackOff, 0)};
}

NgramMatch matchAfterContext(LUMAWEngineInfo& engine, HeldContexts& contexts, RecentExponentials<1>& backOffWeights,
                             uint32_t word) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  // A weight of 1 leaves the caller's own score as it is.
  if (!shared.settings.bContextBasedPrediction || !shared.ldb.lm.bALMPresent) return {0, 1.0f};
  return _LUMAWLdbALMGetLogProb(engine, contexts, backOffWeights,
                                {shared.ldb.lmContext.adwHashes.data(), usableOrder(shared.ldb) - 1}, word);
}

ClassScore classScoreAfterContext(const LUMAWEngineInfo& engine, uint32_t word, ListScoring* pass = nullptr) {
  return _LUMAWLdbLMGetClassProbability(engine, word, engine.pShared->ldb.lmContext.wNewestClass, pass);
}

// Without n-grams, any two frequent words may follow each other.
std::optional<LmScore> scoreFrequentPair(const LUMAWEngineInfo& engine, uint32_t previous, uint32_t word) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  if (std::max(previous, word) >= shared.ldb.words.dwFrequentCount) return std::nullopt;
  if (!hasUsableClassModel(shared)) {
    // Ranks stand in for the model: indexes 4 and 9 give certainty / (5 * 10). The product is
    // formed in 64 bits because that of two 32-bit ranks can exceed 32.
    return LmScore{kCertainty / static_cast<float>(uint64_t{word + 1} * (previous + 1)), 0};
  }
  return LmScore{_LUMAWLdbLMGetClassProbability(engine, word, _LUMAWLdbGetUnigram(engine, previous)).probability, 0};
}

std::optional<LmScore> scoreNgramPair(LUMAWEngineInfo& engine, SymbView previous, uint32_t previousIndex,
                                      uint32_t word) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  const LdbNum language = shared.languages.dwCurrentLdbNum;
  // The previous word comes on top of the context, hence the + 1: with a usable order of 2 and a
  // model of order 3, both hashes below are looked up.
  const size_t order = std::min({usableOrder(shared.ldb) + 1, kMaxPairOrder, size_t{shared.ldb.lm.bOrder}});
  if (order < 2) return std::nullopt;
  const float previousProbability = _LUMAWLdbLMGetWordProbability(engine, language, previousIndex).probability;

  LUMSimpleWord newest{};
  newest.setText(previous);
  if (shared.ldb.lm.bLMLowerCase) _LUM_SymbsToLower({newest.sString.data(), newest.wLen}, language);
  std::array<uint32_t, kMaxPairOrder - 1> hashes;
  hashes[0] = hashContextWord(kEmptyContextHash, newest.text());
  // The hashes reach backwards through the text: first the nearer word, then the context's newest
  // word behind it. At order 2 this one is computed but not passed on.
  hashes[1] = hashContextWord(hashes[0], shared.ldb.lmContext.asWords[0].text());

  HeldContexts contexts;
  RecentExponentials<1> backOffWeights;
  const NgramMatch match = _LUMAWLdbALMGetLogProb(engine, contexts, backOffWeights, {hashes.data(), order - 1}, word);
  if (match.order == 0) return std::nullopt;
  return LmScore{match.scaled(previousProbability), match.order};
}

// The unknown-word class doubles as the limit for usable indexes, so a single unlisted word keeps
// the pair from being scored.
bool areListed(uint32_t firstIndex, uint32_t secondIndex) {
  return std::max(firstIndex, secondIndex) < LUMAW_LM_CLASS_UNK;
}

}  // namespace

LmScore _LUMAWLdbLMGetWordProbability(LUMAWEngineInfo& engine, LdbNum ldbNum, uint32_t wordIndex) {
  if (!_LUMAWLdbMakeCurrent(engine, ldbNum)) return {};
  HeldContexts contexts;
  RecentExponentials<1> backOffWeights;
  const NgramMatch match = matchAfterContext(engine, contexts, backOffWeights, wordIndex);
  const float base = match.order != 0 ? kCertainty : classScoreAfterContext(engine, wordIndex).probability;
  return {match.scaled(base), match.order};
}

void _LUMAWLdbLMScoreListWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LUMAWPrivWordInfo& word) {
  ListScoring pass;
  _LUMAWLdbLMScoreListWord(engine, ldbNum, word, pass);
}

void _LUMAWLdbLMScoreListWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LUMAWPrivWordInfo& word, ListScoring& pass) {
  // Cleared before the load is tried, so that a failure does not leave the order and costs of an
  // earlier scoring. The probability is not touched in that case.
  word.bContextOrder = 0;
  word.wLMCount = word.wLMCount2 = 0;
  if (!_LUMAWLdbMakeCurrent(engine, ldbNum)) return;

  // Ids count from 1 and the model from 0, so an id of 0 would wrap to the highest index.
  const uint32_t wordIndex = word.dwWordId - 1;
  const NgramMatch match = matchAfterContext(engine, pass.contexts, pass.backOffWeights, wordIndex);
  word.bContextOrder = match.order;
  if (match.order != 0) {
    word.fWordProb = match.scaled(kCertainty);
  } else if (engine.pShared->ldb.bLdbHasHCModule) {
    word.fWordProb = match.scaled(word.fEntryWordProb);  // the class bigram would know only its stem
  } else {
    const ClassScore score = classScoreAfterContext(engine, wordIndex, &pass);
    word.fWordProb = match.scaled(score.probability);
    word.wLMCount = score.wordCost;
    word.wLMCount2 = score.bigramCost;
  }
}

std::optional<LmScore> _LUMAWLdbIsLMEntriesByIndex(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView previous,
                                                   uint32_t previousIndex, uint32_t wordIndex) {
  if (!_LUMAWLdbMakeCurrent(engine, ldbNum) || !areListed(previousIndex, wordIndex)) return std::nullopt;
  if (!engine.pShared->list.bLdbNextWordReady) return scoreFrequentPair(engine, previousIndex, wordIndex);
  return scoreNgramPair(engine, previous, previousIndex, wordIndex);
}

std::optional<LmScore> _LUMAWLdbIsLMEntriesByIndexTwin(LUMAWEngineInfo& engine, SymbView previous, SymbView word) {
  LUMSimpleWord first{};
  LUMSimpleWord second{};
  first.setText(previous);
  second.setText(word);
  const uint32_t firstIndex = _LUMAWLdbLMClassifyWord(engine, first);
  const uint32_t secondIndex = _LUMAWLdbLMClassifyWord(engine, second);
  if (!areListed(firstIndex, secondIndex)) return std::nullopt;

  // Asking makes the active language current, but the indexes belong to the one that is current now.
  const LdbNum language = engine.pShared->languages.dwCurrentLdbNum;
  const bool useNgrams = _LUMAWLdbHasNextWordPrediction(engine);
  // If the image cannot be brought back, the pair counts as unknown, since its indexes would
  // otherwise be looked up in another language's tables.
  if (!_LUMAWLdbMakeCurrent(engine, language)) return std::nullopt;
  if (!useNgrams) return scoreFrequentPair(engine, firstIndex, secondIndex);
  return scoreNgramPair(engine, first.text(), firstIndex, secondIndex);
}

}  // namespace zo

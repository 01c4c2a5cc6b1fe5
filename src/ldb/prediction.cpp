// The words that the n-gram model expects after the context.
#include "ldb/prediction.h"

#include <algorithm>
#include <bit>

#include "base/fixed_list.h"
#include "ldb/candidate_search.h"
#include "ldb/language_model.h"
#include "ldb/load.h"
#include "ldb/model_context.h"
#include "ldb/probability.h"

namespace zo {
namespace {

constexpr uint8_t kRecentWordRank = 15;  // above every n-gram order

struct Prediction {
  IndexedWord word;
  float probability;
};

// Likeliest first. It keeps more than will be shown, so that a word that a long context makes unlikely does not come
// back through a shorter one.
using LUMAWLdbPredList = FixedList<Prediction, 256>;

void _LUMAWLdbPredListInsert(LUMAWLdbPredList& list, size_t limit, const Prediction& prediction) {
  if (!list.empty() && list.size() >= limit && list.back().probability >= prediction.probability) return;
  const auto sameWord = [&](const Prediction& listed) { return listed.word.index == prediction.word.index; };
  if (std::any_of(list.begin(), list.end(), sameWord)) return;

  // Every probability is finite and the list never rises, so the first place below the new one is found by halving,
  // behind every equal value as a scan from the front would find it.
  const auto below = std::partition_point(
      list.begin(), list.end(), [&](const Prediction& listed) { return listed.probability >= prediction.probability; });
  const auto place = static_cast<size_t>(below - list.begin());
  if (place == list.capacity()) return;
  if (list.full()) list.pop();
  list.insert(place, prediction);
}

// The children of a context share few distinct stored values, so each power is kept for the rest of the call and
// reused for the same argument.
constexpr size_t kPowerSlotBits = 8;
using Powers = RecentExponentials<size_t{1} << kPowerSlotBits>;

// Scatters near arguments over the slots.
uint32_t powerSlot(float x) {
  constexpr uint32_t kSpread = 0x9E3779B1;
  return std::bit_cast<uint32_t>(x) * kSpread >> (32 - kPowerSlotBits);
}

// Refreshes the context and visits each stored context that it ends with, longest first.
template <typename Visit>
void forEachContext(LUMAWEngineInfo& engine, LdbNum ldbNum, Visit visit) {
  const LdbState& ldb = engine.pShared->ldb;
  if (!_LUMAWLdbMakeCurrent(engine, ldbNum)) return;
  if (!engine.pShared->settings.bContextBasedPrediction || !ldb.lm.bALMPresent) return;
  if (_LUMAWLdbLMRefreshContext(engine, ldbNum) != LUMSTATUS_NONE) return;

  for (size_t order = usableOrder(ldb); order > 1; --order) {
    const size_t length = order - 1;
    for (size_t table = 0; table < ldb.lm.asOrders[length - 1].bTableCount; ++table) {
      if (const auto context = _LUMAWLdbALMFindContext(engine, length, table, ldb.lmContext.adwHashes[length - 1])) {
        visit(*context);
      }
    }
  }
}

bool advanceTo(LUMAWLdbALMCursor& cursor, uint32_t wordIndex) {
  if (!cursor.context) return false;
  while (cursor.wordId <= wordIndex && cursor.nextChild < cursor.context->childCount()) {
    cursor.wordId = cursor.context->wordIndex(cursor.nextChild++) + 1;
  }
  return cursor.wordId == wordIndex + 1;
}

}  // namespace

void _LUMAWLdbGetNextWordPredictions(LUMAWEngineInfo& engine, LdbNum ldbNum) {
  const size_t limit = engine.pShared->settings.bMaxPredictions;
  LUMAWLdbPredList predictions{};
  Powers powers;
  float logBackOff = 0;
  forEachContext(engine, ldbNum, [&](const NgramContext& context) {
    for (uint32_t child = 0; child < context.childCount(); ++child) {
      const float x = context.logProbability(child) + logBackOff;
      const float probability = finiteOrZero(powers.of(x, powerSlot(x)) * kCertainty);
      _LUMAWLdbPredListInsert(predictions, limit, {{context.wordIndex(child), context.order()}, probability});
    }
    logBackOff += context.logBackOff();
  });

  predictions.truncate(limit);
  FixedList<IndexedWord, LUMAWLdbPredList::capacity()> words{};
  for (const Prediction& prediction : predictions) words.push(prediction.word);
  _LUMAWLdbDecodeWordsByIndex(engine, engine.pShared->languages.dwCurrentLdbNum, words);
}

PredictionMarks::PredictionMarks(LUMAWEngineInfo& engine, LdbNum ldbNum, bool fromContext)
    : recentWords_{engine.pShared->list.adwListWordIndices.data(), engine.pShared->list.dwListWordIndexCount} {
  if (!fromContext) return;
  forEachContext(engine, ldbNum, [this](const NgramContext& context) {
    cursors_[kLmContextWords + 1 - context.order()].context = context;
  });
}

uint8_t PredictionMarks::rankOf(uint32_t wordIndex) {
  while (!recentWords_.empty() && recentWords_.front() < wordIndex) recentWords_ = recentWords_.subspan(1);
  if (!recentWords_.empty() && recentWords_.front() == wordIndex) return kRecentWordRank;
  if (lastAsked_ <= wordIndex && wordIndex < quietBelow_) return 0;

  uint8_t rank = 0;
  for (LUMAWLdbALMCursor& cursor : cursors_) {
    if (advanceTo(cursor, wordIndex)) {
      rank = cursor.context->order();
      break;
    }
  }
  lastAsked_ = wordIndex;
  quietBelow_ = quietLimit();
  return rank;
}

// A cursor neither moves nor matches for an index below that of the child it waits at, nor does one whose children are
// spent and whose last child lies before `lastAsked_`, for any index from `lastAsked_` on.
uint32_t PredictionMarks::quietLimit() const {
  uint32_t limit = UINT32_MAX;
  for (const LUMAWLdbALMCursor& cursor : cursors_) {
    if (!cursor.context) continue;
    const bool spent = cursor.nextChild >= cursor.context->childCount();
    if (spent && cursor.wordId <= lastAsked_) continue;
    limit = std::min(limit, cursor.wordId == 0 ? 0 : cursor.wordId - 1);
  }
  return limit;
}

}  // namespace zo

// Scores the selection list against the stored trace. Each word first gets a cost, held in its fTraceScore; then the
// costs become scores relative to the best.
#include <algorithm>
#include <limits>

#include "base/math.h"
#include "base/symbols.h"
#include "candidates/list_word.h"
#include "candidates/storage.h"
#include "lum/engine.h"
#include "trace/entries.h"
#include "trace/feed.h"
#include "trace/match/word_match.h"

namespace zo {
namespace {

// score = kTopScore / (cost / best cost) ^ kCostExponent
constexpr float kTopScore = 1e9f;
constexpr float kCostExponent = 3.6f;
constexpr float kWorstBestCost = 1e9f;  // stands in for the best cost when every word is dearer
// Not 0, so that unmatched words still rank by their probability.
constexpr float kUnmatchedScore = std::numeric_limits<float>::min();
constexpr float kNoCost = 0;

// One way to spell a word on the keys, and how it fared.
struct Attempt {
  RKCWordPath path;
  bool traceable;
  bool matched;

  float cost() const { return matched ? path.finalCost : kNoCost; }
};

Attempt attempt(const RKCTraceContext& context, const LUMAWPrivWordInfo& word, FreeChars freeChars) {
  Attempt result{};
  result.traceable = _RKCTraceContext_WordToKeyPath(context.layout, word, result.path, freeChars);
  result.matched = result.traceable && _RKCSearchDB_MatchWord(*context.searchDB, result.path);
  return result;
}

bool hasDroppableChar(const LUMAWSharedInfo& shared, SymbView word) {
  return shared.search.spell.bFreeCharInsert && !word.empty() && std::any_of(word.begin() + 1, word.end(), isFreeChar);
}

// Gives the word the capitals that gestures put on its path.
void adoptLetters(ListState& list, LUMAWPrivWordInfo& word, const RKCWordPath& path, FreeChars freeChars) {
  if (!list.bTraceCaseApplied && !list.bTraceDoubleLetter) return;
  const bool dropped = freeChars == FreeChars::Drop;
  int taken = dropped && isFreeChar(path.letters[0]) ? 1 : 0;
  bool changed = false;
  for (LUMSYMB& letter : word.wordSymbs()) {
    if (dropped && isFreeChar(letter)) continue;
    changed |= letter != path.letters[taken];
    letter = path.letters[taken++];
  }
  if (changed) ++list.dwTraceRewrittenWords;
}

void _RKCTraceContext_ScoreWord(const RKCTraceContext& context, LUMAWPrivWordInfo& word) {
  LUMAWSharedInfo& shared = *context.arenaOwner;
  const bool droppable = hasDroppableChar(shared, word.word());
  const Attempt whole = attempt(context, word, FreeChars::Keep);
  if (!whole.traceable && !droppable) return;
  const Attempt shortened = droppable ? attempt(context, word, FreeChars::Drop) : Attempt{};

  if (whole.matched && !(shortened.matched && shortened.cost() < whole.cost())) {
    word.fTraceScore = whole.cost();
    adoptLetters(shared.list, word, whole.path, FreeChars::Keep);
  } else {
    word.fTraceScore = shortened.cost();
    if (shortened.traceable) adoptLetters(shared.list, word, shortened.path, FreeChars::Drop);
  }
}

bool costWordsOfLanguage(RKCTraceContext& context, LUMAWSelLstInfo& list, uint32_t language, bool secondary) {
  context.language = language;
  if (language == 0) return true;
  if (!_RKCTraceContext_FeedTrace(context)) return false;
  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& word = list.at(position);
    if ((word.bSearchLanguage == kSlotSecondary) == secondary) _RKCTraceContext_ScoreWord(context, word);
  }
  return true;
}

float bestCost(const LUMAWSelLstInfo& list) {
  float best = kWorstBestCost;
  for (size_t position = 0; position < list.dwCount; ++position) {
    if (const float cost = list.at(position).fTraceScore; cost != kNoCost) best = std::min(best, cost);
  }
  return best;
}

// 0 for a word that did not match, or whose cost is beyond all proportion.
float scoreOf(float cost, float best) {
  if (cost == kNoCost) return 0;
  const float excess = cost / best - 1;
  return std::min(kTopScore / _LUM_Pow(excess + 1, kCostExponent), kTopScore);
}

void turnCostsIntoScores(LUMAWEngineInfo& engine, LUMAWSelLstInfo& list) {
  const float best = bestCost(list);
  for (size_t position = 0; position < list.dwCount; ++position) {
    LUMAWPrivWordInfo& word = list.at(position);
    const float score = scoreOf(word.fTraceScore, best);
    // The trace has been found to spell all of the word, so none of it is a completion.
    if (score != 0 && !word.bExactLength) _LUMAWSelLstCompletionToErrors(engine, list, position);
    word.fTraceScore = score != 0 ? score : kUnmatchedScore;
  }
}

}  // namespace

bool _RKCTraceContext_RescoreList(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  RKCTraceContext* context = openTraceContext(shared);
  if (!context) return false;
  _RKCTraceContext_SetRefY(*context, engine.wordSymb().sPage.wShiftMarginTop);

  LUMAWSelLstInfo& list = activeList(shared);
  if (!costWordsOfLanguage(*context, list, shared.languages.dwPrimaryLdbNum, /*secondary=*/false) ||
      !costWordsOfLanguage(*context, list, shared.languages.dwSecondaryLdbNum, /*secondary=*/true)) {
    return false;
  }
  turnCostsIntoScores(engine, list);
  return true;
}

}  // namespace zo

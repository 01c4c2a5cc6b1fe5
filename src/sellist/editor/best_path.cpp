// The Viterbi search over a window. A path runs from the left context through one candidate of each piece to the right
// context, and for each candidate of the current piece only the best path that ends in it is kept.
#include <algorithm>
#include <array>

#include "base/fixed_list.h"
#include "base/math.h"
#include "lum/smart_editor.h"
#include "sellist/editor/availability.h"
#include "sellist/editor/word_scoring.h"
#include "sellist/rules/input_scores.h"

namespace zo {
namespace {

// A challenger's last step counts this much when it is compared. Below a log score of 0 the later of equals wins.
constexpr double kChallengerStepFactor = 0.999;
constexpr uint32_t kLevelsPerModel = 4;

struct Step {
  const LUMAWSmartEditCand* candidate;
  NGramLevels levels;
};

struct LUMAWSmartEditPath {
  FixedList<Step, kSmartEditWindowSize + 2> steps;
  float score;  // the sum of the steps' log scores
};

// Path c ends in candidate c; it is empty when there is no such candidate, or none can be reached.
using LUMAWSmartEditPathSet = std::array<LUMAWSmartEditPath, kMaxSmartEditCands>;

struct ScoredStep {
  Step step;
  float score;
  bool changedContext;
};

LUMAWSmartEditCand fullStop(uint32_t wordId) {
  LUMAWSmartEditCand candidate{};
  candidate.setText(u".");
  candidate.fScore = 1.0f;
  candidate.dwWordId = wordId;
  return candidate;
}

LUMStatus _LUMAWSmartEditPathToContext(LUMAWEngineInfo& engine, const LUMAWSmartEditPath& path) {
  FixedList<LUMSYMB, kContextWordCount*(kMaxWordLength + 1)> text{};
  const size_t first = path.steps.size() - std::min(path.steps.size(), kContextWordCount);
  for (size_t i = first; i < path.steps.size(); ++i) {
    if (i > first) text.push(u' ');
    for (const LUMSYMB symb : path.steps[i].candidate->text()) text.push(symb);
  }
  return setEditorContext(engine, {text.data(), text.size()});
}

// The first candidate is what stands in the text, and the first path is the context in which it stands there.
ScoredStep _LUMAWSmartEditCandScore(LUMAWEngineInfo& engine, const LUMAWSmartEditCand& candidate, bool firstCandidate,
                                    bool firstPath) {
  const uint8_t selfCount = !firstCandidate ? kNotSelfCounted : firstPath ? kSelfCountedInContext : kSelfCountedWord;
  const LUMAWSmartEditProbInfo info = _LUMAWSmartEditWordProb(engine, candidate.text(), candidate.dwWordId, selfCount);
  const bool unchosenCompletion = candidate.bKind == SmartEditCandKind::Completion && !firstCandidate;
  const float weight = unchosenCompletion ? 1.0f : candidate.fScore;
  return {{&candidate, info.levels}, _LUM_Log(weight * info.probability), info.multiWord};
}

void keepIfBetter(LUMAWSmartEditPath& best, const LUMAWSmartEditPath& path, const ScoredStep& next) {
  if (!best.steps.empty() && !(path.score + kChallengerStepFactor * next.score > best.score)) return;
  best = path;
  best.steps.push(next.step);
  best.score += next.score;
}

// Leads the paths on through one piece, or through the right context, which is not `inText`.
LUMStatus extendPaths(LUMAWEngineInfo& engine, LUMAWSmartEditPathSet& paths,
                      std::span<const LUMAWSmartEditCand> candidates, bool inText) {
  LUMAWSmartEditPathSet extended{};
  for (const LUMAWSmartEditPath& path : paths) {
    if (path.steps.empty()) continue;
    bool contextStale = true;
    for (size_t c = 0; c < candidates.size(); ++c) {
      if (contextStale) {
        if (const LUMStatus status = _LUMAWSmartEditPathToContext(engine, path)) return status;
      }
      const ScoredStep next = _LUMAWSmartEditCandScore(engine, candidates[c], inText && c == 0, &path == paths.data());
      keepIfBetter(extended[c], path, next);
      contextStale = next.changedContext;
    }
  }
  paths = extended;
  return LUMSTATUS_NONE;
}

// Grows with the orders of the n-grams that matched at a piece and at the step after it. The product may wrap.
uint32_t _LUMAWSmartEditSeverity(bool modelInUse, NGramLevels piece, NGramLevels next) {
  uint32_t evidence = (piece.ldb + 1U) * (next.ldb + 1U);
  uint32_t scale = kLevelsPerModel * kLevelsPerModel;
  if (modelInUse) {
    evidence *= piece.model + 1U;
    if (next.model > 1) evidence *= next.model + 1U;  // a unigram says nothing about the word before it
    scale *= kLevelsPerModel * kLevelsPerModel;
  }
  return UINT32_MAX / scale * evidence;
}

// False when the candidate has no lower rank to come from.
bool rankFirst(LUMAWSmartEditWord& piece, const LUMAWSmartEditCand* candidate) {
  for (size_t rank = 1; rank < piece.bCandCount; ++rank) {
    if (&piece.atRank(rank) != candidate) continue;
    std::rotate(piece.abOrder.begin(), piece.abOrder.begin() + rank, piece.abOrder.begin() + rank + 1);
    return true;
  }
  return false;
}

bool fitsItsArray(const LUMAWSmartEditCand& candidate) { return candidate.wLength <= kMaxWordLength; }

bool isSound(const LUMAWSmartEditWord& piece) {
  if (piece.bCandCount > kMaxSmartEditCands) return false;
  const std::span<const uint8_t> order{piece.abOrder.data(), piece.bCandCount};
  return std::ranges::all_of(std::span{piece.asCands.data(), piece.bCandCount}, fitsItsArray) &&
         std::ranges::all_of(order, [&](uint8_t index) { return index < piece.bCandCount; });
}

// The window and the contexts may come from the host, so their counts, lengths and ranks are checked before they are
// used to index anything.
bool isSound(const LUMAWSmartEditWindow& window, const LUMAWSmartEditCand* left, const LUMAWSmartEditCand* right) {
  for (const LUMAWSmartEditCand* context : {left, right}) {
    if (context && !fitsItsArray(*context)) return false;
  }
  return window.bSmartEditWordCount <= kSmartEditWindowSize &&
         std::ranges::all_of(window.words(), [](const LUMAWSmartEditWord& piece) { return isSound(piece); });
}

uint8_t flagPieces(const LUMAWSharedInfo& shared, LUMAWSmartEditWindow& window, const LUMAWSmartEditPath& best) {
  uint8_t flagged = 0;
  for (size_t position = 1; position + 1 < best.steps.size(); ++position) {
    LUMAWSmartEditWord& piece = window.aSmartEditWords[position - 1];
    const Step& step = best.steps[position];
    if (!rankFirst(piece, step.candidate)) continue;
    piece.bError = true;
    piece.dwSeverity = _LUMAWSmartEditSeverity(shared.modelInUse(), step.levels, best.steps[position + 1].levels);
    ++flagged;
  }
  return flagged;
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus _LUMAWSmartEditFindBestPath(LUMAWEngineInfo* engine, const LUMAWSmartEditCand* leftContext,
                                      const LUMAWSmartEditCand* rightContext, LUMAWSmartEditWindow* window,
                                      uint8_t* changedCount) {
  if (const LUMStatus status = checkEditor(engine)) return status;
  if (!window || !changedCount) return LUMSTATUS_BAD_POINTER;
  *changedCount = 0;
  if (!isSound(*window, leftContext, rightContext)) return LUMSTATUS_BAD_PARAM;
  const LUMAWSmartEditCand left = leftContext ? *leftContext : fullStop(LUMAW_LM_CLASS_UNK);
  const LUMAWSmartEditCand right = rightContext ? *rightContext : fullStop(editorWordId(*engine, u"."));
  _LUMAWSelLstSetMixWeights(*engine, /*noInput=*/false);

  LUMAWSmartEditPathSet paths{};
  paths.front().steps.push({&left, {}});
  for (const LUMAWSmartEditWord& piece : window->words()) {
    const std::span candidates{piece.asCands.data(), piece.bCandCount};
    if (const LUMStatus status = extendPaths(*engine, paths, candidates, /*inText=*/true)) return status;
  }
  if (const LUMStatus status = extendPaths(*engine, paths, {&right, 1}, /*inText=*/false)) return status;

  *changedCount = flagPieces(*engine->pShared, *window, paths.front());
  return LUMSTATUS_NONE;
}

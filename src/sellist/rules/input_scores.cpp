#include "sellist/rules/input_scores.h"

#include <algorithm>
#include <array>
#include <bit>

#include "base/hash.h"
#include "base/math.h"
#include "base/symbols.h"
#include "core/input_queries.h"
#include "learning/model/model.h"
#include "sellist/rules/editing.h"
#include "trace/entries.h"

namespace zo {
namespace {

using Entry = LUMAWPrivWordInfo;

constexpr float kMinScore = 1e-32f;
constexpr float kBestKeyScore = 1000.0f;
constexpr float kMaxRawKeyScore = 3.4e35f;  // beyond it, scaling to kBestKeyScore would overflow
constexpr float kBestInputScore = 1e9f;

// score = base ^ (kErrorFreeExponent - kExponentPerErrorPoint * points) * keyScore ^ kKeyScoreExponent
constexpr float kTracedBase = 1.6f;
constexpr float kTypedBase = 1.4f;
constexpr float kErrorFreeExponent = 24.0f;
constexpr float kExponentPerErrorPoint = 0.8f;
constexpr float kMaxExponent = 64.0f;
constexpr float kKeyScoreExponent = 2.4f;

// A word fits the length of a trace when its keys' path is shorter by this many percent of it.
constexpr float kMinShortfallPercent = -6.0f;
constexpr float kMaxShortfallPercent = 9.0f;
constexpr int32_t kShapeBonusPoints = 3;
constexpr float kSameTurnsFactor = 10.0f;

// Scales a score so that the largest becomes `best`.
void normalize(std::span<Entry> entries, float Entry::*score, float best) {
  float largest = 0.0f;
  for (const Entry& entry : entries) largest = std::max(largest, entry.*score);
  if (largest == 0.0f) largest = 1.0f;
  for (Entry& entry : entries) entry.*score = std::max(entry.*score * best / largest, kMinScore);
}

void _LUMAWSelLstNormalizeKeyScores(std::span<Entry> entries, bool noInput) {
  for (Entry& entry : entries) {
    entry.fRawKeyMatchScore = noInput ? 1.0f : std::clamp(entry.fRawKeyMatchScore, kMinScore, kMaxRawKeyScore);
  }
  if (!noInput) normalize(entries, &Entry::fRawKeyMatchScore, kBestKeyScore);
}

// The straight lines through a sequence of keys: how long they are, and how they swing left and right.
class KeyPath {
 public:
  void add(const LUMKDBKey& key) {
    if (last_) {
      const float dx = static_cast<float>(key.dwCentreX) - static_cast<float>(last_->dwCentreX);
      const float dy = static_cast<float>(key.dwCentreY) - static_cast<float>(last_->dwCentreY);
      length_ += _LUM_Sqrt(dx * dx + dy * dy);
      if (dx != 0.0f) head(dx < 0.0f ? Direction::Left : Direction::Right);
    }
    last_ = &key;
  }

  float length() const { return length_; }
  bool turnsLike(const KeyPath& other) const { return runs_ == other.runs_ && first_ == other.first_; }

 private:
  enum class Direction : uint8_t { None, Left, Right };

  void head(Direction direction) {
    if (direction == current_) return;
    if (runs_++ == 0) first_ = direction;
    current_ = direction;
  }

  const LUMKDBKey* last_ = nullptr;
  float length_ = 0.0f;
  uint32_t runs_ = 0;
  Direction first_ = Direction::None;
  Direction current_ = Direction::None;
};

struct TraceShape {
  float length = 0.0f;  // as drawn
  KeyPath keyPoints;
  bool hasFreeKey = false;
};

std::optional<TraceShape> shapeOfTrace(LUMWordSymbInfo& input) {
  TraceShape shape;
  for (const LUMSymbInfo& position : input.positions()) {
    shape.length += position.fTraceLength;
    if (position.bAnchor == 0) continue;
    const LUMKDBKey* key = _LUM_FindKeyOfSymb(input, position.firstLower());
    if (!key) return std::nullopt;
    shape.keyPoints.add(*key);
    shape.hasFreeKey = shape.hasFreeKey || isFreeChar(position.firstLower());
  }
  return shape;
}

void rewardShape(Entry& entry, const TraceShape& trace, LUMWordSymbInfo& input) {
  KeyPath path;
  for (const LUMSYMB symb : entry.word().substr(0, entry.wWordLen - entry.wCompletionLen)) {
    const LUMKDBKey* key = _LUM_FindKeyOfSymb(input, symb);
    if (key && (trace.hasFreeKey || !isFreeChar(symb))) path.add(*key);
  }
  if (trace.length != 0.0f) {
    const float shortfall = (trace.length - path.length()) / trace.length * 100.0f;
    if (shortfall >= kMinShortfallPercent && shortfall <= kMaxShortfallPercent) entry.iErrorPoints -= kShapeBonusPoints;
  }
  if (path.turnsLike(trace.keyPoints)) {
    entry.fKeyMatchScore *= kSameTurnsFactor;
    entry.iErrorPoints -= kShapeBonusPoints;
  }
}

void _LUMAWSelLstTraceShapeBonus(std::span<Entry> entries, LUMWordSymbInfo& input) {
  if (input.bSymbCount == 0 || !_LUM_AllTraceSymbs(input)) return;
  const auto trace = shapeOfTrace(input);
  if (!trace) return;
  for (Entry& entry : entries) {
    if (entry.bExactLength) rewardShape(entry, *trace, input);
  }
}

float exponentFor(int32_t errorPoints) {
  return kErrorFreeExponent - kExponentPerErrorPoint * static_cast<float>(errorPoints);
}

// Scores the entries of one pass. Each power is a pure function of one number, so it is taken once through the same
// call on the same argument, and read back wherever that number comes again: the base's power for each number of error
// points, and the key score's power of the entry before, since the entries of one stem share a key score and mostly
// stand together.
class InputScorer {
 public:
  explicit InputScorer(float base) : base_(base) {}

  float scoreOf(const Entry& entry) {
    if (exponentFor(entry.iErrorPoints) < -kMaxExponent) return kMinScore;
    return basePower(entry.iErrorPoints) * keyScorePower(entry.fRawKeyMatchScore);
  }

 private:
  // Past these the exponent is held at its bound, or the score at its floor, so few entries fall outside.
  static constexpr int32_t kFewestPoints = -64;
  static constexpr int32_t kMostPoints = 128;
  static constexpr size_t kSlots = kMostPoints - kFewestPoints + 1;

  float basePower(int32_t errorPoints) {
    const auto power = [&] { return _LUM_Pow(base_, std::min(exponentFor(errorPoints), kMaxExponent)); };
    if (errorPoints < kFewestPoints || errorPoints > kMostPoints) return power();
    const auto slot = static_cast<size_t>(errorPoints - kFewestPoints);
    if (!knownBasePowers_[slot]) {
      basePowers_[slot] = power();
      knownBasePowers_[slot] = true;
    }
    return basePowers_[slot];
  }

  // Compared by their bits, so that neither NaN nor a signed zero can stand for another number.
  float keyScorePower(float keyScore) {
    const auto bits = std::bit_cast<uint32_t>(keyScore);
    if (!knowsLastKeyScore_ || bits != lastKeyScore_) {
      lastKeyScorePower_ = _LUM_Pow(keyScore, kKeyScoreExponent);
      lastKeyScore_ = bits;
      knowsLastKeyScore_ = true;
    }
    return lastKeyScorePower_;
  }

  float base_;
  std::array<float, kSlots> basePowers_;
  std::array<bool, kSlots> knownBasePowers_{};
  uint32_t lastKeyScore_ = 0;
  float lastKeyScorePower_ = 0.0f;
  bool knowsLastKeyScore_ = false;
};

bool isOneWholeTrace(const LUMWordSymbInfo& input) {
  const auto positions = input.positions();
  const auto inFirstTrace = [&](const LUMSymbInfo& position) { return position.bTraceId == positions[0].bTraceId; };
  return !positions.empty() && !input.trace.bOverflow && positions[0].isTraced() &&
         std::all_of(positions.begin(), positions.end(), inFirstTrace);
}

// An expanded shortcut is not the word that was drawn.
bool hasExpandedShortcut(const LUMAWSharedInfo& shared) {
  return shared.settings.bExpandAutoSubstitutions &&
         findEntry(activeList(shared), [](const Entry& entry) { return isSubstitutionSource(entry.bWordSource); });
}

}  // namespace

void _LUMAWSelLstSetMixWeights(LUMAWEngineInfo& engine, bool noInput) {
  ListState& state = engine.pShared->list;
  state.fDLMMixWeight = _LUMAW_DLM_GetCandidateWeight(engine, noInput);
  state.fLdbMixWeight = 1.0f - state.fDLMMixWeight;
}

void _LUMAWSelLstComputeInputScores(LUMAWEngineInfo& engine) {
  const std::span<Entry> entries = activeList(*engine.pShared).records();
  _LUMAWSelLstNormalizeKeyScores(entries, /*noInput=*/engine.wordSymb().bSymbCount == 0);
  _LUMAWSelLstTraceShapeBonus(entries, engine.wordSymb());
  InputScorer scorer{engine.pShared->list.bInputTraced ? kTracedBase : kTypedBase};
  for (Entry& entry : entries) entry.fInputScore = scorer.scoreOf(entry);
  normalize(entries, &Entry::fInputScore, kBestInputScore);
}

void _LUMAWSelLstTraceRescore(LUMAWEngineInfo& engine) {
  const LUMAWSharedInfo& shared = *engine.pShared;
  ListState& state = engine.pShared->list;
  LUMWordSymbInfo& input = engine.wordSymb();
  state.bListTraceScored = state.bTraceCaseApplied = state.bTraceDoubleLetter = 0;
  state.dwTraceRewrittenWords = state.dwTraceCompletionsCut = 0;
  input.bListTraceCaseApplied = input.bListTraceDoubleLetter = false;
  if (!shared.settings.bSpmScoring || !state.bInputTraced || !isOneWholeTrace(input) || hasExpandedShortcut(shared)) {
    return;
  }

  state.bListTraceScored = _RKCTraceContext_RescoreList(engine);
  if (!state.bListTraceScored) return;
  input.bListTraceCaseApplied = state.bTraceCaseApplied;
  input.bListTraceDoubleLetter = state.bTraceDoubleLetter;
}

void _LUMAWSelLstRemoveTraceDuplicates(LUMAWEngineInfo& engine) {
  LUMAWSharedInfo& shared = *engine.pShared;
  LUMAWSelLstInfo& list = activeList(shared);
  if (shared.list.dwTraceRewrittenWords == 0) return;
  for (Entry& entry : list.records()) entry.dwWordHash = _LUM_HashSymbs(entry.word());
  deleteEntriesIf(shared, [&](const Entry& entry, size_t position) {
    return findEntry(list, 0, position, [&](const Entry& higher) { return higher.dwWordHash == entry.dwWordHash; });
  });
}

}  // namespace zo

#include "candidates/scoring.h"

#include <algorithm>
#include <array>

#include "candidates/storage.h"

namespace zo {
namespace {

// What one error costs. The divisor lowers the key-match score, which the later passes use; the points lower the rank
// score that decides now.
struct Cost {
  int divisor;
  int points;
};

struct EditCost {
  int lightDivisor;
  int heavyDivisor;  // where neighbouring keys match anyway, so that an edit is a worse sign
  int typedPoints;
  int tracedPoints;
};

constexpr EditCost kInexactKey{10, 10, 3, 4};
constexpr EditCost kSubstitution{100, 400, 7, 18};
constexpr EditCost kTransposition{25, 100, 10, 4};
constexpr EditCost kInsertion{50, 200, 10, 12};
constexpr EditCost kDeletion{50, 200, 3, 6};
constexpr EditCost kUnshiftedCapitals{0, 0, 4, 8};

constexpr Cost kTracedFreeLetters{1, 1};
constexpr Cost kContextWordWithFreeLetters{200, 9};
constexpr Cost kFreeLetterOfUserWord{2, 1};
constexpr Cost kMostlyFreeLetters{200, 109};
constexpr int kTolerableFreeLetters = 2;

constexpr Cost kCompletionPair{2, 1};  // for every two letters
constexpr Cost kCorrectedCompletionPair{3, 1};
constexpr Cost kPredictedCompletion{20, 20};
constexpr Cost kCorrectedPredictedCompletion{30, 10};
constexpr Cost kTracedCompletion{1000, 1000};
constexpr Cost kOtherLanguage{50, 5};

struct Bonus {
  float multiplier;
  int points;
};

constexpr Bonus kNoBonus{1.0f, 0};
constexpr Bonus kTracedOneLetterShortcut{2.0f, 2};
constexpr Bonus kTypedOneLetterShortcut{10.0f, 3};
constexpr Bonus kOneLetterPerKey{10.0f, 9};

constexpr double kPointFactor = 1.3;
constexpr int kNeutralPoints = 64;
constexpr int kMaxExponent = 128;

// kPointFactor to the powers -kMaxExponent..kMaxExponent.
constexpr auto kPointFactors = [] {
  std::array<float, 2 * kMaxExponent + 1> factors{};
  double power = 1.0;
  for (int exponent = 0; exponent <= kMaxExponent; ++exponent, power *= kPointFactor) {
    factors[kMaxExponent + exponent] = static_cast<float>(power);
    factors[kMaxExponent - exponent] = static_cast<float>(1.0 / power);
  }
  return factors;
}();

// Adds up the costs of one word.
class Penalty {
 public:
  Penalty(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& word)
      : traced_(shared.list.bInputTraced), heavy_(traced_ || shared.search.bSpellSearchMode == SpellMode::Regional) {
    addEdits(word);
    if (word.bFreeLetterCount != 0) addFreeLetters(word);
    const bool predicted = word.wCompletionLen == word.wWordLen;
    if (word.bUnshiftedCapitals && !predicted) add(kUnshiftedCapitals, 1);
    if (word.wCompletionLen != 0 && !predicted) addCompletion(shared, word);
    if (word.bSearchLanguage == shared.list.bOtherLangSlot) add(kOtherLanguage);
  }

  float divisor() const { return divisor_; }
  int points() const { return points_; }

 private:
  void add(const Cost& cost, int times = 1) {
    divisor_ += static_cast<float>(cost.divisor * times);
    points_ += cost.points * times;
  }

  void add(const EditCost& cost, int times) {
    add(Cost{heavy_ ? cost.heavyDivisor : cost.lightDivisor, traced_ ? cost.tracedPoints : cost.typedPoints}, times);
  }

  void addEdits(const LUMAWPrivWordInfo& word) {
    if (word.bInexactCount != 0) {
      add(kInexactKey, static_cast<uint8_t>(word.bInexactCount + word.bTransposeCount + 2 * word.bSubstCount));
    }
    if (word.bEditCount == 0) return;
    add(kSubstitution, word.bSubstCount);
    add(kTransposition, word.bTransposeCount);
    add(kInsertion, word.bInsertCount);
    add(kDeletion, word.bDeleteCount);
  }

  void addFreeLetters(const LUMAWPrivWordInfo& word) {
    const int count = word.bFreeLetterCount;
    if (traced_) add(kTracedFreeLetters);
    if (baseSource(word.bWordSource) == LUMAW_SOURCE_CDB) add(kContextWordWithFreeLetters);
    if (word.hasCorrectionMark() || word.source() == LUMAW_SOURCE_SCANNED_UNCHOSEN ||
        (word.source() == LUMAW_SOURCE_RUDB && word.bIsUserWord)) {
      add(kFreeLetterOfUserWord, count);
    }
    if (count > kTolerableFreeLetters && count > word.wWordLen / 2) add(kMostlyFreeLetters);
  }

  void addCompletion(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& word) {
    const bool corrected = word.bEditCount != 0;
    if (!shared.list.predictsNextWord()) {
      // The divisor counts half pairs too.
      const Cost& pair = corrected ? kCorrectedCompletionPair : kCompletionPair;
      divisor_ += static_cast<float>((word.wCompletionLen + 1) * pair.divisor) / 2.0f;
      points_ += (word.wCompletionLen + 1) / 2 * pair.points;
    } else if (shared.settings.dwSelectionListMode != SelectionListMode::Low) {
      add(corrected ? kCorrectedPredictedCompletion : kPredictedCompletion);
    }
    if (traced_) add(kTracedCompletion);
  }

  const bool traced_;
  const bool heavy_;
  float divisor_ = 1.0f;
  int points_ = 0;
};

Bonus bonusFor(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& word, size_t keyCount) {
  const bool shortcut = isSubstitutionSource(word.bWordSource);
  if (shared.list.bInputTraced) return shortcut && word.wWordLen == 1 ? kTracedOneLetterShortcut : kNoBonus;
  if (shared.list.bSearchKind != kSearchKindPlain && shared.search.spell.dwCountedKeys != keyCount) return kNoBonus;
  if (shortcut) return word.wWordLen == 1 ? kTypedOneLetterShortcut : kNoBonus;
  return word.wWordLen == keyCount + word.bFreeLetterCount ? kOneLetterPerKey : kNoBonus;
}

float orOne(float score) { return score != 0.0f ? score : 1.0f; }

}  // namespace

void scoreCandidate(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t keyCount) {
  word.fRawKeyMatchScore = orOne(word.fKeyMatchScore);
  if (_LUMAWSelLstModeIs3Or4(shared)) {
    const Penalty penalty{shared, word};
    const Bonus bonus = bonusFor(shared, word, keyCount);
    word.fKeyMatchScore = word.fKeyMatchScore * bonus.multiplier / penalty.divisor();
    word.iErrorPoints = penalty.points() - bonus.points;
  }

  const BuildMode mode = activeList(shared).dwBuildMode;
  if (shared.list.bInputTraced && (mode == BuildMode::BySource || mode == BuildMode::ByExactness)) {
    if (word.bFreeLetterCount != 0) ++word.bInexactCount;
    word.fKeyMatchScore /= static_cast<float>(word.bInexactCount + 1);
    word.iErrorPoints = word.bInexactCount;
  }
  word.fKeyMatchScore = orOne(word.fKeyMatchScore);
  word.fRankScore = rankScore(shared, word);
}

float rankScore(const LUMAWSharedInfo& shared, const LUMAWPrivWordInfo& word) {
  if (shared.pWordSymbInfo->bSymbCount == 0) return word.fWordProb;
  const int exponent = std::clamp(kNeutralPoints - word.iErrorPoints, -kMaxExponent, kMaxExponent);
  const float probability = word.bExactLength || word.bExactRank ? kCertainty : word.fWordProb;
  return word.fRawKeyMatchScore * word.fRawKeyMatchScore * kPointFactors[kMaxExponent + exponent] * probability;
}

}  // namespace zo

// Re-weighing the keys near a tap: by geometry, by what earlier taps there turned out to mean, and by the letters that
// are likely to come next.
#include <algorithm>
#include <numbers>

#include "base/math.h"
#include "base/saturate.h"
#include "core/input_queries.h"
#include "core/touch_model.h"
#include "core/touch_store.h"

namespace zo {
namespace {

constexpr float kDeletedWeight = -100;
constexpr float kAcceptedWeight = 10;
constexpr float kChosenWeight = 100;
constexpr float kFalloffExponent = 4;
constexpr float kMissingTapReach = 0.75f;  // of the radius of selected taps
constexpr size_t kMaxOfferedLetters = 128;

struct Mix {
  float geometry;
  float touch;
  float nextLetter;
};

constexpr Mix kFirstTapMix{0.28125f, 0.61875f, 0.1f};
constexpr Mix kLaterTapMix{0.25f, 0.55f, 0.2f};

using Candidates = std::span<LUMKDBTapCandidate>;

// How far an earlier tap has a say.
struct Radii {
  float selected;
  float deleted;
};

struct Influence {
  float weight;
  float radius;
};

Radii radiiOf(const LUMKDBPage& page) {
  const float tapBox = static_cast<float>(page.dwTapBoxWidth + page.dwTapBoxHeight) / 2;
  return {.selected = page.fKeyDistance > 0 ? page.fKeyDistance : tapBox,
          .deleted = static_cast<float>(page.dwMedianKeyWidth + page.dwMedianKeyHeight) / 3};
}

Influence influenceOf(TapOutcome outcome, Radii radii) {
  switch (outcome) {
    case TapOutcome::Replaced:
    case TapOutcome::Deleted: return {kDeletedWeight, radii.deleted};
    case TapOutcome::Accepted: return {kAcceptedWeight, radii.selected};
    case TapOutcome::Chosen: return {kChosenWeight, radii.selected};
    default: return {};
  }
}

LUMKDBTapCandidate* candidateOf(Candidates candidates, uint16_t keyId) {
  for (LUMKDBTapCandidate& candidate : candidates) {
    if (candidate.pKey && candidate.pKey->wKeyId == keyId) return &candidate;
  }
  return nullptr;
}

// Credits each earlier tap within reach to its key. Returns how many there were, on any key.
uint32_t addNearbyTaps(const LUMSmartTouchBlock& block, Radii radii, uint32_t x, uint32_t y, Candidates candidates) {
  const uint32_t reach = saturate<uint16_t>(std::max(radii.selected, radii.deleted) + 0.5f);
  const Rect box = Rect::centredOn(x, y, 2 * reach + 1, 2 * reach + 1);

  uint32_t found = 0;
  for (const LUMSmartTouchTap& tap : block.sTaps) {
    if (!box.contains(tap.wX, tap.wY) || tap.eOutcome == TapOutcome::Empty) continue;
    const float dx = static_cast<float>(x) - tap.wX;
    const float dy = static_cast<float>(y) - tap.wY;
    const float distance = _LUM_Sqrt(dx * dx + dy * dy);
    const Influence influence = influenceOf(tap.eOutcome, radii);
    if (distance >= influence.radius) continue;

    ++found;
    if (LUMKDBTapCandidate* candidate = candidateOf(candidates, tap.wKeyId)) {
      ++candidate->dwTouchCount;
      candidate->fTouchScore += influence.weight * _LUM_Pow(influence.radius - distance, kFalloffExponent);
    }
  }
  return found;
}

// A few taps must not decide alone: those that a full block would hold here, and this one lacks, go to no key.
void addMissingTaps(const LUMKDBPage& page, float radius, uint32_t found, Candidates candidates) {
  const auto pageArea = static_cast<float>(uint32_t{page.wWidth} * page.wHeight);
  const auto expected = saturate<uint32_t>(radius * std::numbers::pi_v<float> * radius *
                                           static_cast<float>(kTapsPerTouchBlock) / pageArea);
  if (found >= expected) return;

  LUMKDBTapCandidate& outside = candidates.back();
  outside.dwTouchCount = expected - found;
  outside.fTouchScore = static_cast<float>(outside.dwTouchCount) * kAcceptedWeight *
                        _LUM_Pow(kMissingTapReach * radius, kFalloffExponent) *
                        static_cast<float>(candidates.size() - 1);
}

// Turns the sums into means, and those into shares of 1.
void normaliseTouchScores(Candidates candidates) {
  float lowest = 0;
  for (LUMKDBTapCandidate& candidate : candidates) {
    if (candidate.dwTouchCount > 0) candidate.fTouchScore /= static_cast<float>(candidate.dwTouchCount);
    lowest = std::min(lowest, candidate.fTouchScore);
  }
  float sum = 0;
  for (LUMKDBTapCandidate& candidate : candidates) {
    candidate.fTouchScore -= lowest;
    sum += candidate.fTouchScore;
  }
  for (LUMKDBTapCandidate& candidate : candidates) candidate.fTouchScore = sum < 1 ? 0 : candidate.fTouchScore / sum;
}

void scoreEarlierTaps(LUMWordSymbInfo& wordSymb, uint32_t x, uint32_t y, Candidates candidates) {
  const LUMSmartTouchBlock* block = _LUMSmartTouchGetBlock(wordSymb);
  if (!block) return;
  const Radii radii = radiiOf(wordSymb.sPage);
  const uint32_t found = addNearbyTaps(*block, radii, x, y, candidates);
  if (found == 0) return;
  addMissingTaps(wordSymb.sPage, radii.selected, found, candidates);
  normaliseTouchScores(candidates);
}

void scoreNextLetters(LUMWordSymbInfo& wordSymb, uint32_t x, uint32_t y, Candidates candidates) {
  const TouchState& touch = wordSymb.touch;
  if (touch.bNextTapPosition != wordSymb.bSymbCount + 1) return;
  for (size_t i = 0; i < touch.dwNextLetterCount; ++i) {
    const LUMKDBKey* key = _LUM_FindKeyOfSymb(wordSymb, touch.sNextLetters[i]);
    if (!key || !key->sNeighbourhoodRect.contains(x, y)) continue;
    if (LUMKDBTapCandidate* candidate = candidateOf(candidates, key->wKeyId)) {
      candidate->fNextLetterScore += touch.fNextLetterProbs[i];
    }
  }
}

// Leaves each letter once, with the sum of its probabilities.
std::span<NextLetter> mergeEqualLetters(std::span<NextLetter> letters) {
  size_t count = 0;
  for (const NextLetter next : letters) {
    const auto merged = letters.first(count);
    if (const auto same = std::ranges::find(merged, next.letter, &NextLetter::letter); same != merged.end()) {
      same->probability += next.probability;
    } else {
      letters[count++] = next;
    }
  }
  return letters.first(count);
}

std::span<NextLetter> keepLikeliest(std::span<NextLetter> letters) {
  const auto kept = letters.first(std::min(letters.size(), kMaxNextLetters));
  std::ranges::partial_sort(letters, kept.end(), [](const NextLetter& a, const NextLetter& b) {
    return a.probability != b.probability ? a.probability > b.probability : a.letter < b.letter;
  });
  return kept;
}

}  // namespace

void _LUMSmartTouchSetNextLetterProbs(LUMWordSymbInfo& wordSymb, std::span<NextLetter> letters) {
  if (!_LUMSmartTouchIsActive(wordSymb)) return;
  const auto kept = keepLikeliest(mergeEqualLetters(letters.first(std::min(letters.size(), kMaxOfferedLetters))));

  double sum = 0;
  for (const NextLetter& next : kept) sum += next.probability;
  if (sum == 0) sum = 1;

  TouchState& touch = wordSymb.touch;
  for (size_t i = 0; i < kept.size(); ++i) {
    touch.sNextLetters[i] = kept[i].letter;
    touch.fNextLetterProbs[i] = kept.size() == 1 ? 1 : static_cast<float>(kept[i].probability / sum);
  }
  touch.dwNextLetterCount = static_cast<uint32_t>(kept.size());
  touch.bNextTapPosition = static_cast<uint8_t>(wordSymb.bSymbCount + 1);
}

void _LUMSmartTouchResetState(LUMWordSymbInfo& wordSymb) {
  wordSymb.touch.bNextTapPosition = kNoNextTap;
  wordSymb.touch.dwNextLetterCount = 0;
}

void _LUMSmartTouchAdaptKeys(LUMWordSymbInfo& wordSymb, bool stroke, bool multitap, uint32_t x, uint32_t y,
                             Candidates candidates) {
  for (LUMKDBTapCandidate& candidate : candidates) {
    candidate.dwTouchCount = 0;
    candidate.fTouchScore = 0;
    candidate.fNextLetterScore = 0;
    candidate.fScore = candidate.fGeometricWeight;
    candidate.fScoreWithNextLetters = candidate.fGeometricWeight;
  }
  if (!_LUMSmartTouchIsActive(wordSymb) || candidates.size() < 2 || stroke) return;

  scoreEarlierTaps(wordSymb, x, y, candidates);
  if (!multitap) scoreNextLetters(wordSymb, x, y, candidates);

  const Mix mix = wordSymb.bSymbCount == 0 ? kFirstTapMix : kLaterTapMix;
  for (LUMKDBTapCandidate& candidate : candidates) {
    candidate.fScore = mix.geometry * candidate.fGeometricWeight + mix.touch * candidate.fTouchScore;
    candidate.fScoreWithNextLetters = candidate.fScore + mix.nextLetter * candidate.fNextLetterScore;
  }
}

}  // namespace zo

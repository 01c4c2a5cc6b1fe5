// The keys around a tap are collected, thinned to those that can share a position, weighed, and put in order.
// Plain geometry weighs a key by its overlap with a box around the tap. With the touch model it is the distance from
// the key's core instead, which the model then corrects by what it has learned.
#include "keyboard/tap_candidates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "base/math.h"
#include "base/saturate.h"
#include "base/sort.h"
#include "core/touch_model.h"
#include "keyboard/input_modes.h"

namespace zo {
namespace {

// A stroke that runs along a row or a column narrows the tap box across its direction.
constexpr double kStrokeToleranceDegrees = 30;
constexpr double kStrokeNarrowing = 0.6;
constexpr double kHalfTurn = 180;
constexpr double kQuarterTurn = 90;

constexpr float kClosenessExponent = 2.5f;
constexpr float kMinWeight = 0.00001f;
constexpr double kMaxWeightByte = 255;

enum HitLevel : uint8_t { kOverlapsBox = 0, kInProtectedRect = 1, kHinted = 2 };

struct BoxSize {
  uint32_t width;
  uint32_t height;
};

struct TapSearch {
  const LUMKDBPage& page;
  const LUMKDBTapInfo& tap;
  BoxSize box;
  bool byDistance;  // rather than by overlap
};

BoxSize tapBoxSize(const LUMKDBPage& page, const LUMKDBTapInfo& tap) {
  BoxSize box{page.dwTapBoxWidth, page.dwTapBoxHeight};
  if (!tap.hasStroke()) return box;

  const float dx = static_cast<float>(tap.dwStrokeEndX) - static_cast<float>(tap.dwStrokeStartX);
  const float dy = static_cast<float>(tap.dwStrokeEndY) - static_cast<float>(tap.dwStrokeStartY);
  const double degrees = std::fabs(_LUM_Atan2(dy, dx) * kHalfTurn / std::numbers::pi_v<float>);
  if (degrees <= kStrokeToleranceDegrees || degrees >= kHalfTurn - kStrokeToleranceDegrees) {
    box.height = static_cast<uint32_t>(box.height * kStrokeNarrowing);
  } else if (degrees >= kQuarterTurn - kStrokeToleranceDegrees && degrees <= kQuarterTurn + kStrokeToleranceDegrees) {
    box.width = static_cast<uint32_t>(box.width * kStrokeNarrowing);
  }
  return box;
}

HitLevel hitLevel(const LUMKDBKey& key, const LUMKDBTapInfo& tap) {
  if (key.wKeyId == tap.wKeyHint) return kHinted;
  return key.sProtectedRect.contains(tap.dwX, tap.dwY) ? kInProtectedRect : kOverlapsBox;
}

float distanceToCore(const LUMKDBKey& key, const LUMKDBTapInfo& tap) {
  const auto dx = static_cast<float>(key.sCoreRect.gapX(static_cast<uint16_t>(tap.dwX)));
  const auto dy = static_cast<float>(key.sCoreRect.gapY(static_cast<uint16_t>(tap.dwY)));
  return _LUM_Sqrt(dx * dx + dy * dy);
}

bool isCloser(const TapSearch& search, const LUMKDBTapCandidate& a, const LUMKDBTapCandidate& b) {
  if (a.bHitLevel != b.bHitLevel) return a.bHitLevel > b.bHitLevel;
  return search.byDistance ? a.fDistance < b.fDistance : a.dwOverlapArea > b.dwOverlapArea;
}

TapCandidates collectNearbyKeys(const TapSearch& search) {
  const Rect box = Rect::centredOn(search.tap.dwX, search.tap.dwY, search.box.width, search.box.height);
  TapCandidates candidates{};
  for (const LUMKDBKey& key : search.page.keys()) {
    const HitLevel level = hitLevel(key, search.tap);
    const uint32_t overlap = key.sRect.overlapArea(box);
    if (level == kOverlapsBox && overlap <= search.page.dwMinOverlapArea) continue;

    LUMKDBTapCandidate candidate{};
    candidate.pKey = &key;
    candidate.bHitLevel = level;
    candidate.bFunctionKey = key.isFunctionKey();
    candidate.dwOverlapArea = overlap;
    if (search.byDistance) candidate.fDistance = distanceToCore(key, search.tap);

    size_t place = 0;
    while (place < candidates.size() && !isCloser(search, candidate, candidates[place])) ++place;
    candidates.insert(place, candidate);
    candidates.truncate(kMaxAlternatives);
  }
  return candidates;
}

// Two exact keys never stand in for each other; a non-letter key is always exact.
bool canSharePosition(const LUMKDBKey& a, const LUMKDBKey& b) {
  const auto isOneAlternative = [](const LUMKDBKey& key) {
    return key.dwSymbCount <= kMaxAlternativeSymbs && key.dwShiftedCount <= kMaxAlternativeSymbs &&
           key.dwKind != KeyKind::Sequence;
  };
  return isOneAlternative(a) && isOneAlternative(b) && (a.dwRegional || b.dwRegional);
}

void dropUnsuitableKeys(TapCandidates& candidates) {
  const LUMKDBKey& closest = *candidates.front().pKey;
  for (size_t i = 1; i < candidates.size();) {
    LUMKDBTapCandidate& candidate = candidates[i];
    if (canSharePosition(closest, *candidate.pKey)) {
      candidate.bOtherKind = candidate.pKey->dwKind != closest.dwKind;
      ++i;
    } else {
      candidate = candidates.back();
      candidates.pop();
    }
  }
}

float closeness(const TapSearch& search, const LUMKDBTapCandidate& candidate) {
  if (!search.byDistance) return static_cast<float>(candidate.dwOverlapArea);
  const float margin = search.page.fKeyDistance - candidate.fDistance;
  return margin > 0 ? _LUM_Pow(margin, kClosenessExponent) : 0;
}

// The part of the box that no candidate covers. It takes its share of the weight, so a tap in a gap is less certain.
LUMKDBTapCandidate outsideEntry(const TapSearch& search, const TapCandidates& candidates) {
  int64_t uncovered = int64_t{search.box.width} * search.box.height;
  for (const LUMKDBTapCandidate& candidate : candidates) uncovered -= candidate.dwOverlapArea;

  LUMKDBTapCandidate outside{};
  if (!search.byDistance) outside.dwOverlapArea = saturate<uint32_t>(uncovered);
  outside.fGeometricWeight = static_cast<float>(outside.dwOverlapArea);
  return outside;
}

void normaliseGeometricWeights(TapCandidates& entries) {
  float sum = 0;
  for (const LUMKDBTapCandidate& entry : entries) sum += entry.fGeometricWeight;
  for (LUMKDBTapCandidate& entry : entries) entry.fGeometricWeight /= sum;
}

void turnScoresIntoWeightBytes(TapCandidates& entries) {
  float sum = 0;
  for (LUMKDBTapCandidate& entry : entries) {
    entry.fScoreWithNextLetters = std::max(entry.fScoreWithNextLetters, kMinWeight);
    entry.fScore = std::max(entry.fScore, kMinWeight);
    sum += entry.fScore;
  }
  for (LUMKDBTapCandidate& entry : entries) {
    const float share = entry.fScore / sum;
    entry.bWeight = std::max<uint8_t>(1, saturate<uint8_t>(share * kMaxWeightByte + 0.5));
  }
}

void weighKeys(const LUMKDBInfo& kdb, const TapSearch& search, TapCandidates& candidates) {
  for (LUMKDBTapCandidate& candidate : candidates) {
    const float weight = closeness(search, candidate);
    candidate.fGeometricWeight = weight > 0 ? weight : kMinWeight;
  }
  candidates.push(outsideEntry(search, candidates));
  normaliseGeometricWeights(candidates);
  _LUMSmartTouchAdaptKeys(*kdb.pWordSymbInfo, search.tap.hasStroke(), inMultitapMode(kdb), search.tap.dwX,
                          search.tap.dwY, {candidates.data(), candidates.size()});
  turnScoresIntoWeightBytes(candidates);
  candidates.pop();
}

void orderByLikelihood(TapCandidates& candidates) {
  const auto rank = [](const LUMKDBTapCandidate& candidate) {
    return std::tuple{candidate.bHitLevel, !candidate.bFunctionKey, candidate.fScoreWithNextLetters};
  };
  stableSort(candidates, [&](const LUMKDBTapCandidate& a, const LUMKDBTapCandidate& b) { return rank(a) > rank(b); });
}

// However well a key scores, it does not win a tap beyond its neighbourhood while another key can claim it.
void preferKeyWithinReach(const LUMKDBTapInfo& tap, TapCandidates& candidates) {
  const auto reaches = [&](const LUMKDBTapCandidate& candidate) {
    return candidate.pKey->sNeighbourhoodRect.contains(tap.dwX, tap.dwY);
  };
  if (reaches(candidates.front())) return;
  for (LUMKDBTapCandidate& candidate : candidates) {
    if (!candidate.bFunctionKey && reaches(candidate)) return std::swap(candidates.front(), candidate);
  }
}

}  // namespace

TapCandidates _LUMKDB_TapCandidates(const LUMKDBInfo& kdb, const LUMKDBTapInfo& tap) {
  const LUMKDBPage& page = *kdb.pCurrPage;
  const bool byDistance = !tap.bTrace && !tap.hasStroke() && _LUMSmartTouchIsActive(*kdb.pWordSymbInfo);
  const TapSearch search{page, tap, tapBoxSize(page, tap), byDistance};

  TapCandidates candidates = collectNearbyKeys(search);
  if (candidates.empty()) return candidates;
  if (!tap.bTrace && takesBestKeyOnly(kdb)) candidates.truncate(1);
  dropUnsuitableKeys(candidates);
  weighKeys(kdb, search, candidates);
  orderByLikelihood(candidates);
  preferKeyWithinReach(tap, candidates);
  return candidates;
}

}  // namespace zo

#include "trace/match/final_cost.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "trace/match/step_cost.h"
#include "trace/match/turn_factors.h"
#include "trace/match/word_case.h"

namespace zo {
namespace {

// What each repair adds to the running cost.
constexpr float kSwapCharge = 1.25f;
constexpr float kVowelSwapCharge = 0.5f;
constexpr float kOmissionCharge = 1.5f;
constexpr float kSupportedOmissionCharge = 1.25f;

// Each also enters the means as a key that was missed by so many eighths of half a key's width.
constexpr Fraction kSkippedIPMiss{76, 2};
constexpr Fraction kOmissionMiss{44, 1};
constexpr Fraction kSwapMiss{64, 3};
constexpr Fraction kVowelSwapMiss{32, 3};
constexpr float kMissValuePerDistance = 6.25f;
constexpr int kMissWeight = 5;

constexpr float kMaxStepCostShare = 1.5f;  // of a key's value, added for the steps it paid for

// In a short word every fault weighs more.
constexpr int kShortWordKeys = 4;
constexpr float kShortWordCostShare = 0.5f;
constexpr float kShortWordMissShare = 0.5f;
constexpr float kVeryShortWordMissShare = 0.75f;

// A trace may have so many IPs, and one more, before the word pays for each.
constexpr Fraction kIPsPerKey{5, 4};
constexpr int kIPsPerRepeatedKey = 3;
constexpr float kSurplusIPCost = 0.4f;

// For keys that spread further than the trace does.
constexpr float kFreeSpreadRatio = 1.75f;
constexpr float kSpreadCost = 0.4f;

// The final product. The first two keep a near-perfect fit from outweighing all else.
constexpr float kMinMean = 7.5f;
constexpr float kDistanceOffset = 40;
constexpr float kValueScale = 0.03f;
constexpr float kValueFactorScale = 0.01f;

// Over the keys that were placed.
struct KeySums {
  int dist;
  float weight;
  float turnValue;
  float skipCost;
};

// What faults add to those sums.
struct Surcharge {
  int dist;
  float value;
  float weight;
};

// The cost of the IPs after the last key; none when it reaches the limit.
std::optional<float> trailingCost(WordMatch& match) {
  float cost = 0;
  for (int position = match.ipIndex; position < match.db.ipCount(); ++position) {
    cost += _RKCSearchDB_StepCost(match, match.db.ipList[position], MatchState::PassIP);
    if (match.runCost + cost >= match.runCostLimit) return std::nullopt;
  }
  return cost;
}

float times(int count, float each) { return static_cast<float>(count) * each; }

float repairCharge(Repairs& repairs) {
  repairs.omitSupported = std::min(repairs.omitSupported, repairs.omitLetters);
  repairs.vowelSwapCount = std::min(repairs.vowelSwapCount, repairs.swapCount);
  return times(repairs.swapCount - repairs.vowelSwapCount, kSwapCharge) +
         times(repairs.vowelSwapCount, kVowelSwapCharge) +
         times(repairs.omitLetters - repairs.omitSupported, kOmissionCharge) +
         times(repairs.omitSupported, kSupportedOmissionCharge);
}

void sumKeys(const WordMatch& match, float meanTurn, KeySums& sums, Surcharge& surcharge) {
  for (const KeyBooking& key : std::span{match.booked}.first(match.keyCount())) {
    const float value = times(key.fit.value, key.turn > 0 ? key.turn : meanTurn);
    if (key.skipFlag) sums.skipCost += key.cost;
    sums.dist += key.fit.dist;
    sums.weight += key.fit.weight;
    sums.turnValue += value;
    surcharge.value += std::min(key.cost, kMaxStepCostShare) * value;
  }
}

// A skipped IP and an omitted letter that explain each other count once.
void chargeMisses(const WordMatch& match, Surcharge& surcharge) {
  const Repairs& repairs = match.repairs;
  const std::pair<int, Fraction> misses[] = {
      {std::max(match.skippedIPs - repairs.omitSupported, 0), kSkippedIPMiss},
      {std::max(repairs.omitLetters - repairs.omitSupported, 0), kOmissionMiss},
      {repairs.omitSupported, kOmissionMiss},
      {repairs.swapCount - repairs.vowelSwapCount, kSwapMiss},
  };
  float value = 0;
  for (const auto& [count, miss] : misses) {
    const int distance = miss.of(match.db.context->scale.halfKeyWidth);
    surcharge.dist += count * distance;
    surcharge.weight += static_cast<float>(count * kMissWeight);
    value += times(count, times(distance, kMissValuePerDistance));
  }
  surcharge.value += value;
}

void chargeShortWord(WordMatch& match, float skipCost, float repairCost, Surcharge& surcharge) {
  const int halfKeyWidth = match.db.context->scale.halfKeyWidth;
  const int vowelSwaps = match.repairs.vowelSwapCount;
  surcharge.dist += vowelSwaps * kVowelSwapMiss.of(halfKeyWidth);
  surcharge.value += times(vowelSwaps, times(kSwapMiss.of(halfKeyWidth), kMissValuePerDistance));
  surcharge.weight += static_cast<float>(vowelSwaps * kMissWeight);

  match.runCost += skipCost * kShortWordCostShare;
  match.runCost += repairCost * kShortWordCostShare;
  const float share = match.path.keyCount < kShortWordKeys ? kVeryShortWordMissShare : kShortWordMissShare;
  surcharge.dist += saturate<int>(times(surcharge.dist, share));
  surcharge.value += surcharge.value * share;
  surcharge.weight += surcharge.weight * share;
}

void chargeSurplusIPs(WordMatch& match) {
  const int expected = kIPsPerKey.of(match.path.keyCount) + kIPsPerRepeatedKey * match.markedKeyCount + 1;
  if (expected < match.db.ipCount()) match.runCost += times(match.db.ipCount() - expected, kSurplusIPCost);
}

// How much more room the keys take than the trace does. Along one row only the width tells.
float spreadRatio(const RKCSearchDB& db, const RKBox& keys) {
  const EndBox& trace = db.endBox;
  const int rowPitch = db.context->scale.rowPitch;
  const bool alongOneRow = keys.height() == 0 && trace.height <= rowPitch && trace.isCentredOnRow(rowPitch) &&
                           std::abs(keys.minY - trace.midY) <= kRowMiddleReach.of(rowPitch);
  const auto width = static_cast<float>(keys.width() + 1);
  if (alongOneRow) return width / static_cast<float>(std::max(trace.width, 1));
  return times(keys.height() + 1, width) / trace.area;
}

void chargeKeySpread(WordMatch& match) {
  if (match.keyBox.width() == 0 && match.keyBox.height() == 0) return;
  const float ratio = spreadRatio(match.db, match.keyBox);
  if (match.runCost != 0) {
    match.runCost *= std::max(ratio, 1.0f);
  } else if (ratio > kFreeSpreadRatio) {
    match.runCost = ratio * kSpreadCost;
  }
}

// For a word that ends before the trace does.
float endFactor(const WordMatch& match) {
  if (match.lastKeySample == 0 || match.lastKeySample >= match.db.flaggedPathCentre) return 1;
  const float ratio = ratioOf(match.db.flaggedPathCentre, match.lastKeySample);
  return ratio * (ratio * ratio);
}

void writeCosts(const WordMatch& match, const TurnMeans& turns, const KeySums& sums, const Surcharge& surcharge) {
  const auto floored = [](auto mean) { return std::max(static_cast<float>(mean), kMinMean); };
  const float meanDist = floored((sums.dist + surcharge.dist) / (match.keyCount() + match.repairs.omitCount()));
  const float meanValue = floored(sums.turnValue / sums.weight);
  const float meanValueRepair =
      surcharge.value == 0 ? meanValue : floored((sums.turnValue + surcharge.value) / (sums.weight + surcharge.weight));

  RKCWordPath& path = match.path;
  path.meanKeyDist = floored(sums.dist / match.keyCount());
  path.rawCost = match.runCost;
  path.meanTurnOut = turns.meanTurn;
  path.valueScore = meanValue * (turns.meanTurn * (path.meanKeyDist + kDistanceOffset)) * kValueScale;
  path.valueFactor = path.valueScore * kValueFactorScale;
  path.plainScore =
      (meanDist + kDistanceOffset) * (turns.turnPenalty * meanValueRepair) * (path.rawCost + 1) * endFactor(match);
  path.finalCost = path.plainScore * path.valueFactor * (path.rawCost + 1);
}

}  // namespace

bool completeMatch(WordMatch& match) {
  const std::optional<float> trailing = trailingCost(match);
  if (!trailing) return false;
  match.runCost = std::trunc(match.runCost + *trailing);
  const float repairCost = repairCharge(match.repairs);
  if (repairCost > match.db.repairCostLimit || !recheckTurns(match)) return false;

  const TurnMeans turns = averageTurns(match);
  KeySums sums{.dist = 0, .weight = 0, .turnValue = 0, .skipCost = *trailing};
  Surcharge surcharge{};
  sumKeys(match, turns.meanTurn, sums, surcharge);
  if (sums.weight == 0) return false;

  match.runCost += repairCost;
  chargeMisses(match, surcharge);
  match.runCost += _RKCSearchDB_ApplyWordCase(match);
  if (match.path.keyCount <= kShortWordKeys) chargeShortWord(match, sums.skipCost, repairCost, surcharge);
  chargeSurplusIPs(match);
  chargeKeySpread(match);
  writeCosts(match, turns, sums, surcharge);
  return true;
}

}  // namespace zo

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
constexpr float kSwapCharge = 1.25F;
constexpr float kVowelSwapCharge = 0.5F;
constexpr float kOmissionCharge = 1.5F;
constexpr float kSupportedOmissionCharge = 1.25F;

// Each also enters the means as a key that was missed by so many eighths of half a key's width.
struct MissDistance {
  int parts;
  int per;

  constexpr int on(const RKCScaleParams& scale) const { return scale.halfKeyWidth * parts / per; }
};
constexpr MissDistance kSkippedIPMiss{76, 2};
constexpr MissDistance kOmissionMiss{44, 1};
constexpr MissDistance kSwapMiss{64, 3};
constexpr MissDistance kVowelSwapMiss{32, 3};
constexpr float kMissValuePerDistance = 6.25F;
constexpr int kMissWeight = 5;

constexpr float kMaxStepCostShare = 1.5F;  // of a key's value, added for the steps it paid for

// In a short word every fault weighs more.
constexpr int kShortWordKeys = 4;
constexpr float kShortWordCostShare = 0.5F;
constexpr float kShortWordMissShare = 0.5F;
constexpr float kVeryShortWordMissShare = 0.75F;

constexpr int kIPsPerRepeatedKey = 3;
constexpr float kSurplusIPCost = 0.4F;

constexpr int kRowParts = 3;  // a trace within a third of the pitch keeps to its row
constexpr float kFreeSpreadRatio = 1.75F;
constexpr float kSpreadCost = 0.4F;

constexpr float kMinMean = 7.5F;
constexpr float kDistanceOffset = 40;
constexpr float kValueScale = 0.03F;
constexpr float kValueFactorScale = 0.01F;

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
  const std::pair<int, MissDistance> misses[] = {
      {std::max(match.skippedIPs - repairs.omitSupported, 0), kSkippedIPMiss},
      {std::max(repairs.omitLetters - repairs.omitSupported, 0), kOmissionMiss},
      {repairs.omitSupported, kOmissionMiss},
      {repairs.swapCount - repairs.vowelSwapCount, kSwapMiss},
  };
  float value = 0;
  for (const auto& [count, miss] : misses) {
    const int distance = miss.on(match.db.context->scale);
    surcharge.dist += count * distance;
    surcharge.weight += static_cast<float>(count * kMissWeight);
    value += times(count, times(distance, kMissValuePerDistance));
  }
  surcharge.value += value;
}

void chargeShortWord(WordMatch& match, float skipCost, float repairCost, Surcharge& surcharge) {
  const RKCScaleParams& scale = match.db.context->scale;
  const int vowelSwaps = match.repairs.vowelSwapCount;
  surcharge.dist += vowelSwaps * kVowelSwapMiss.on(scale);
  surcharge.value += times(vowelSwaps, times(kSwapMiss.on(scale), kMissValuePerDistance));
  surcharge.weight += static_cast<float>(vowelSwaps * kMissWeight);

  match.runCost += skipCost * kShortWordCostShare;
  match.runCost += repairCost * kShortWordCostShare;
  const float share = match.path.keyCount < kShortWordKeys ? kVeryShortWordMissShare : kShortWordMissShare;
  surcharge.dist += saturate<int>(times(surcharge.dist, share));
  surcharge.value += surcharge.value * share;
  surcharge.weight += surcharge.weight * share;
}

// A word accounts for five IPs per four keys, and one more.
void chargeSurplusIPs(WordMatch& match) {
  const int expected = match.path.keyCount * 5 / 4 + kIPsPerRepeatedKey * match.markedKeyCount + 1;
  if (expected < match.db.ipCount()) match.runCost += times(match.db.ipCount() - expected, kSurplusIPCost);
}

// How much more room the keys take than the trace does. Along one row only the width tells.
float spreadRatio(const RKCSearchDB& db, const RKBox& keys) {
  const EndBox& trace = db.endBox;
  const int rowPitch = db.context->scale.rowPitch;
  const bool alongOneRow = keys.height() == 0 && trace.height <= rowPitch && trace.rowDist <= rowPitch / kRowParts &&
                           std::abs(keys.minY - trace.midY) <= rowPitch / kRowParts;
  const auto width = static_cast<float>(keys.width() + 1);
  if (alongOneRow) return width / static_cast<float>(std::max(trace.width, 1));
  return times(keys.height() + 1, width) / trace.area;
}

void chargeKeySpread(WordMatch& match) {
  if (match.keyBox.width() == 0 && match.keyBox.height() == 0) return;
  const float ratio = spreadRatio(match.db, match.keyBox);
  if (match.runCost != 0) {
    match.runCost *= std::max(ratio, 1.0F);
  } else if (ratio > kFreeSpreadRatio) {
    match.runCost = ratio * kSpreadCost;
  }
}

// For a word that ends before the trace does.
float endFactor(const WordMatch& match) {
  if (match.lastKeySample == 0 || match.lastKeySample >= match.db.flaggedPathCentre) return 1;
  const float ratio = static_cast<float>(match.db.flaggedPathCentre) / static_cast<float>(match.lastKeySample);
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

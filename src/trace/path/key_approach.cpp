#include "trace/path/key_approach.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/math.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr float kStraightRatio = 1.33f;  // of length to chord; up to here a stretch need not be scanned
constexpr int kCrossingOverlap = 4;      // samples that the search reaches beyond a Crossing IP
constexpr int kMaxVisitGap = 2;          // samples further apart belong to separate visits of a key

// Circling a key counts as coming nearer to it, by the share of a full circle that was drawn.
struct CirclingBonus {
  float minLaps;
  float factor;
};
constexpr CirclingBonus kCirclingBonuses[] = {{0.75f, 3.0f}, {0.55f, 2.75f}, {0.4f, 2.5f}};
constexpr float kPi = 3.141592f;

// A key that the trace bends at weighs more than one that it runs over.
constexpr int kBendReach = 3;
constexpr int kBendMargin = 2;
constexpr double kMinWeight = 2.5;
constexpr double kMaxWeight = 4.0;
constexpr double kWeightPerTurn = 1.5;

// Both ends are included.
struct SampleRange {
  int first;
  int last;

  bool holds(int sample) const { return first <= sample && sample <= last; }
};

struct Approach {
  int sample;
  RKPoint point;
  int distance8;
};

// Consecutive samples near a key.
struct Visit {
  int count = 0;
  int last = 0;
  int64_t squareSum = 0;
};

// One key against the stretch between two IPs.
class ApproachSearch {
 public:
  ApproachSearch(const RKCIPTable& table, const RKCIPData& prev, const RKCIPData& ip, uint8_t key, LimitPass pass)
      : prev_{prev},
        ip_{ip},
        scale_{table.context->scale},
        path_{table.path(pass)},
        centre_{_RKCKeyLayout_GetKeyCentre(table.context->layout, key)},
        radius8_{table.limit(LimitRow::ApproachRadius, pass)} {
    // The IPs' own samples are theirs, but no key can lie at an Exit, a Reentry or a Crossing.
    const bool afterCrossing = prev.is(IPType::Crossing);
    const bool beforeCrossing = ip.is(IPType::Crossing);
    match_.first = std::max(prev.m_PathEnd + (prev.is(IPType::Reentry) ? 0 : 1), 1);
    match_.last = std::max(ip.m_PathStart - (ip.is(IPType::Exit) || beforeCrossing ? 0 : 1), 0);
    search_.first = afterCrossing ? std::max(prev.m_PathEnd - kCrossingOverlap, 1) : match_.first;
    search_.last = beforeCrossing ? std::min(ip.m_PathStart + kCrossingOverlap, path_.last()) : match_.last;
  }

  // On a straight stretch the distances from its two ends give the place, and a short walk settles it.
  Approach estimate() const {
    const int fromPrev = _RKPoint_distance8(centre_, prev_.m_Point);
    const int both = fromPrev + _RKPoint_distance8(centre_, ip_.m_Point);
    const Approach guess = at(prev_.m_PathEnd + (fromPrev * (ip_.m_PathStart - prev_.m_PathEnd) + both / 2) / both);
    const Approach ahead = descend(guess, +1, search_.last);
    return ahead.sample == guess.sample && guess.sample > search_.first ? descend(guess, -1, match_.first) : ahead;
  }

  std::optional<Approach> scan() const {
    const int64_t squareRadius = int64_t{radius8_} * radius8_ / (kEighths * kEighths);
    int64_t nearestSquare = squareRadius;
    int nearest = 0;
    Visit current;
    Visit best;
    bool inBestVisit = false;
    for (int sample = search_.first; sample <= search_.last; ++sample) {
      const int64_t square = squareDistance(path_.point(sample));
      if (square >= squareRadius) continue;
      if (sample - current.last > kMaxVisitGap) {
        current = {};
        inBestVisit = false;
      }
      current = {current.count + 1, sample, current.squareSum + square};
      if (square < nearestSquare) {
        nearestSquare = square;
        nearest = sample;
        inBestVisit = true;
      }
      if (inBestVisit) best = current;
    }
    if (best.count == 0) return std::nullopt;
    return nearCrossing(nearest) ? at(nearest) : rewardCircling(at(nearest), best);
  }

  bool accepts(const Approach& approach) const {
    return approach.distance8 < radius8_ && match_.holds(approach.sample);
  }

  int strongestBendNear(int sample) const {
    const SampleRange inner{match_.first + kBendMargin, match_.last - kBendMargin};
    int strongest = sample;
    if (inner.holds(sample)) {
      const int last = std::min(sample + kBendReach, inner.last);
      for (int other = std::max(sample - kBendReach, inner.first); other <= last; ++other) {
        if (path_.bend(other) > path_.bend(strongest)) strongest = other;
      }
    }
    if (strongest == prev_.m_PathEnd) return strongest + 1;
    return strongest == ip_.m_PathStart ? strongest - 1 : strongest;
  }

  float weightAt(int sample) const {
    const float turns = static_cast<float>(path_.bend(sample)) / kTurnHigh * ip_.m_PathRatioCapped;
    return static_cast<float>(std::min(kMaxWeight, turns * kWeightPerTurn + kMinWeight));
  }

  int16_t cost(const Approach& approach, float weight) const {
    const int distance8 =
        std::min(_RKPoint_rowDistance8(scale_, centre_, approach.point), kOtherRowFactor * approach.distance8);
    return std::max(saturate<int16_t>(static_cast<float>(distance8) * weight), int16_t{1});
  }

 private:
  Approach at(int sample) const {
    const RKPoint point = path_.point(sample);
    return {sample, point, _RKPoint_distance8(centre_, point)};
  }

  int64_t squareDistance(RKPoint point) const {
    const int64_t dx = point.x - centre_.x;
    const int64_t dy = point.y - centre_.y;
    return dx * dx + dy * dy;
  }

  // Walks toward `end` for as long as the key gets no farther.
  Approach descend(Approach approach, int direction, int end) const {
    while ((end - approach.sample) * direction > 0) {
      const Approach next = at(approach.sample + direction);
      if (next.distance8 > approach.distance8) break;
      approach = next;
    }
    return approach;
  }

  // There the Crossing IP already accounts for the circle.
  bool nearCrossing(int sample) const {
    const auto within = [&](int crossing) { return std::abs(sample - crossing) <= scale_.rowPitch / kStepUnits; };
    return (prev_.is(IPType::Crossing) && within(prev_.m_PathEnd + 1)) ||
           (ip_.is(IPType::Crossing) && within(ip_.m_PathStart));
  }

  static Approach rewardCircling(const Approach& approach, const Visit& visit) {
    if (visit.count < 2) return approach;
    const float radius = _LUM_Sqrt(ratioOf(visit.squareSum, visit.count));
    const float laps = static_cast<float>((visit.count - 1) * kStepUnits) / (2 * radius * kPi);
    for (const CirclingBonus& bonus : kCirclingBonuses) {
      if (laps <= bonus.minLaps) continue;
      return {visit.last - visit.count / 2, approach.point,
              saturate<int>(static_cast<float>(approach.distance8) / (laps * bonus.factor))};
    }
    return approach;
  }

  const RKCIPData& prev_;
  const RKCIPData& ip_;
  const RKCScaleParams& scale_;
  const PathView path_;
  const RKPoint centre_;
  const int radius8_;
  SampleRange search_{};  // where the nearest sample is looked for
  SampleRange match_{};   // where it must lie to count
};

// Whether the way over the key is hardly longer than the stretch itself.
bool liesAlongStretch(const RKCIPTable& table, const RKCIPData& prev, const RKCIPData& ip, uint8_t key,
                      LimitPass pass) {
  const int fromPrev = prev.m_KeyDist[key];
  const int fromIP = ip.m_KeyDist[key];
  return fromPrev != 0 && fromIP != 0 &&
         ip.m_PathLenFromPrev + table.limit(LimitRow::DetourAllowance, pass) > fromPrev + fromIP;
}

// An approach on a straight stretch holds for every radius; only its verdict may change.
bool reuseApproach(RKCIPData& ip, uint8_t key, int radius8) {
  const int known = ip.m_ApproachDist[key];
  if (known == 0) return false;
  if (known < radius8) return ip.m_ApproachCost[key] != kNoApproachCost;
  ip.m_ApproachCost[key] = kNoApproachCost;
  return true;
}

void clearApproach(RKCIPData& ip, uint8_t key) {
  ip.m_ApproachDist[key] = kNoApproachDist;
  ip.m_ApproachCost[key] = kNoApproachCost;
  ip.m_ApproachIndex[key] = ip.m_ApproachBendIndex[key] = kNoApproachSample;
  ip.m_ApproachWeight[key] = 0;
}

}  // namespace

void _RKCIPTable_CalcKeyLimits(const RKCIPTable& table, const RKCIPData& prev, RKCIPData& ip, uint8_t key,
                               LimitPass pass) {
  const bool alongside = !prev.isMerged() && !ip.isMerged() && liesAlongStretch(table, prev, ip, key, pass);
  const int radius8 = table.limit(LimitRow::ApproachRadius, pass);
  if (alongside && ip.m_PathRatio < kStraightRatio && reuseApproach(ip, key, radius8)) return;

  clearApproach(ip, key);
  if (ip.is(IPType::Reentry)) return;
  const ApproachSearch search{table, prev, ip, key, pass};
  const std::optional<Approach> approach =
      alongside && ip.m_PathRatio <= kStraightRatio ? search.estimate() : search.scan();
  if (!approach || !search.accepts(*approach)) return;

  const int bendSample = search.strongestBendNear(approach->sample);
  ip.m_ApproachDist[key] = static_cast<uint16_t>(std::max(approach->distance8, 1));
  ip.m_ApproachIndex[key] = static_cast<int16_t>(approach->sample);
  ip.m_ApproachBendIndex[key] = static_cast<int16_t>(bendSample);
  ip.m_ApproachWeight[key] = search.weightAt(bendSample);
  ip.m_ApproachCost[key] = search.cost(*approach, ip.m_ApproachWeight[key]);
}

}  // namespace zo

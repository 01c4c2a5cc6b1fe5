#include "trace/match/transition.h"

#include <algorithm>

namespace zo {
namespace {

// The further apart two keys lie, the better the direction between them is known. Angles are chords between
// normalised directions.
constexpr int kNeighbourSlack = 4;  // beyond the row pitch
constexpr int kFarKeyWidths = 6;
constexpr float kNeighbourFarness = 0.125f;
constexpr float kNeighbourAngleLimit = 180;
constexpr float kAngleLimitFall = 120;
constexpr float kNeighbourSpread = 27;
constexpr float kSpreadFall = 9;
constexpr float kSwapTightening = 0.65f;
constexpr float kSpreadsPerFactor = 4;

// How far beside its two keys an excursion may leave and come back, and the most that more of it costs.
constexpr int kExcursionSlackKeyWidths = 2;
constexpr float kMaxExcursionFactor = 1.67f;

// Between neighbours a finger often draws an arc.
constexpr float kNeighbourDetour = 1.2f;
constexpr float kNeighbourWideDetour = 2.5f;

// A dip under u, i or o: so many samples to either side, the trace lies so much higher. Only a share of it is a detour.
constexpr int kDipSamples = 2;
constexpr int kDipDepth = 2;
constexpr float kMaxDipShare = 0.5f;

// A long detour counts more than in proportion.
constexpr float kDetourGrowth = 0.25f;
constexpr float kMaxLengthFactor = 3.75f;

// A word of two keys should be drawn as one straight line.
constexpr int kBentLineExcess8 = 25;
constexpr float kBentLineRatio = 1.05f;
constexpr float kBentLineFactor = 1.2f;

// What a length factor adds to the step's cost.
constexpr float kFreeLengthFactor = 2;
constexpr float kMildLengthFactor = 2.5f;
constexpr float kMildDetourSlope = 0.3f;
constexpr float kWideDetourSlope = 0.35f;
constexpr float kWideDetourBase = 0.6f;
constexpr float kMaxDetourCost = 2.25f;

struct Tolerance {
  bool neighbours;
  float farness;     // up to 1
  float angleLimit;  // a greater deviation refuses the transition
  float spread;      // the unit in which a smaller one is charged
};

// In eighths.
struct LegLength {
  int path;
  int chord;
};

Tolerance toleranceFor(const RKCScaleParams& scale, int keyDistance) {
  const int near = scale.rowPitch + kNeighbourSlack;
  const int far = kFarKeyWidths * scale.keyWidth;
  if (keyDistance <= near) {
    return {.neighbours = true,
            .farness = kNeighbourFarness,
            .angleLimit = kNeighbourAngleLimit,
            .spread = kNeighbourSpread};
  }
  const float farness = keyDistance >= far
                            ? 1
                            : kNeighbourFarness + (1 - kNeighbourFarness) * static_cast<float>(keyDistance - near) /
                                                      static_cast<float>(far - near);
  return {.neighbours = false,
          .farness = farness,
          .angleLimit = kNeighbourAngleLimit - kAngleLimitFall * farness,
          .spread = kNeighbourSpread - kSpreadFall * farness};
}

bool endsAmongVowels(const RKCSearchDB& db, const Transition& transition) {
  return db.isVowel(transition.toKey) && (db.isVowel(transition.fromKey) || db.isVowel(transition.keyAfter));
}

int smallestDeviation(const WordMatch& match, const Transition& transition, const TraceLeg& leg, const RKVector& keys) {
  const auto deviation = [&keys](RKPoint from, RKPoint to) { return directionChord(keys, _RKVector_Make(from, to)); };
  if (transition.nearSwap || !match.altStretchPoints) return deviation(leg.from.point, leg.to.point);

  const PathView z1 = match.db.z1();
  const auto fromEitherStart = [&](RKPoint to) {
    const int own = deviation(leg.from.point, to);
    return transition.otherStart ? std::min(own, deviation(z1.point(transition.otherStart), to)) : own;
  };
  int smallest = fromEitherStart(leg.to.point);
  for (const int end : transition.otherEnds) {
    if (end) smallest = std::min(smallest, fromEitherStart(z1.point(end)));
  }
  return smallest;
}

// A turn that was passed without a key has been paid for already. Where a key was omitted, it shows that the writer
// aimed at one.
bool crossesSkippedIP(WordMatch& match, const TraceLeg& leg) {
  const int skipped = match.lastStepCentre;
  if (skipped == 0 || skipped <= leg.from.sample || skipped >= leg.to.sample) return false;
  Repairs& repairs = match.repairs;
  if (repairs.omitAnchor > 0 && match.keyIndex == repairs.omitAnchor + 1) {
    ++repairs.omitSupported;
    repairs.omitAnchor = 0;
  }
  return true;
}

// An excursion should leave above the one key and come back above the other.
float excursionFactor(const RKCScaleParams& scale, const ExitRecord& excursion, const TraceLeg& leg) {
  const int sideways = std::abs(leg.from.point.x - excursion.exitX) + std::abs(leg.to.point.x - excursion.reentryX);
  const int slack = kExcursionSlackKeyWidths * scale.keyWidth;
  if (sideways <= slack) return 1;
  return std::min(ratioOf(sideways, slack), kMaxExcursionFactor);
}

// Of a leg with an excursion, only the part after it counts.
LegLength measureLeg(const PathView& z1, const TraceLeg& leg, const ExitRecord* excursion) {
  const TraceSpot start = excursion ? TraceSpot{{excursion->reentryX, 0}, excursion->reentryPathEnd} : leg.from;
  return {z1.length8(start.sample, leg.to.sample), _RKPoint_distance8(start.point, leg.to.point)};
}

bool isDipAmongVowels(const RKCSearchDB& db, const TraceSpot& spot) {
  const auto liesHigher = [&](int offset) { return db.z1().point(spot.sample + offset).y <= spot.point.y - kDipDepth; };
  return db.uio.bottom >= 1 && spot.point.y <= db.uio.bottom && db.uio.left <= spot.point.x &&
         spot.point.x <= db.uio.right && liesHigher(kDipSamples) && liesHigher(-kDipSamples);
}

float lengthFactor(const RKCSearchDB& db, const TraceLeg& leg, const LegLength& length, const Tolerance& tolerance) {
  float ratio = ratioOf(length.path, length.chord);
  if (tolerance.neighbours && ratio > kNeighbourDetour) {
    ratio = ratio < kNeighbourWideDetour ? kNeighbourDetour : ratio - 1;
  }
  if (isDipAmongVowels(db, leg.from) || isDipAmongVowels(db, leg.to)) {
    ratio = 1 + std::min(tolerance.farness, kMaxDipShare) * (ratio - 1);
  }
  const float growth = std::min(1 + kDetourGrowth * (ratio - 1), tolerance.farness + 1);
  return std::min(ratio * growth, kMaxLengthFactor);
}

bool isBentTwoKeyWord(const WordMatch& match, const LegLength& length) {
  return match.segmentIP && match.db.flaggedIPCount == 2 && match.window.keysRemaining == 1 && match.keyCount() == 2 &&
         (length.path - length.chord >= kBentLineExcess8 || match.segmentIP->m_PathRatio >= kBentLineRatio);
}

float detourCost(float factor) {
  if (factor <= kFreeLengthFactor) return 0;
  if (factor <= kMildLengthFactor) return factor * kMildDetourSlope;
  return std::min((factor - kMildLengthFactor) * kWideDetourSlope + kWideDetourBase, kMaxDetourCost);
}

bool runsForward(const TraceLeg& leg) { return leg.from.sample <= leg.to.sample; }
bool standsStill(const TraceLeg& leg) { return leg.from.sample == leg.to.sample; }

bool comesInOrder(const Transition& transition, const TraceLeg& edges, const TraceLeg& centres) {
  if (standsStill(edges) && standsStill(centres)) return !transition.endsOnStretch;
  if (standsStill(edges) || standsStill(centres)) return runsForward(edges) && runsForward(centres);
  return runsForward(edges) || runsForward(centres);
}

}  // namespace

const ExitRecord* _RKCSearchDB_LookupRange(const RKCSearchDB& searchDB, int from, int to) {
  const ExitRecord* excursion = _RKCIPTable_FindLoopRange(searchDB.exits, from, to);
  return excursion && excursion->cameBack() ? excursion : nullptr;
}

TurnFit _RKCSearchDB_EvalTurn(WordMatch& match, const Transition& transition, const TraceLeg& leg) {
  const RKCSearchDB& db = match.db;
  const RKVector keys = _RKCKeyLayout_GetPairVector(db.context->layout, transition.fromKey, transition.toKey);
  Tolerance tolerance = toleranceFor(db.context->scale, keys.length);
  if (transition.nearSwap && !endsAmongVowels(db, transition)) {
    tolerance.angleLimit *= kSwapTightening;
    tolerance.spread *= kSwapTightening;
  }
  const auto deviation = static_cast<float>(smallestDeviation(match, transition, leg, keys));
  TurnFit fit{deviation <= tolerance.angleLimit,
              (deviation / tolerance.spread + kSpreadsPerFactor) / kSpreadsPerFactor};

  const ExitRecord* excursion = _RKCSearchDB_LookupRange(db, leg.from.sample, leg.to.sample);
  if (excursion) {
    fit.angleFactor *= excursionFactor(db.context->scale, *excursion, leg);
  } else if (crossesSkippedIP(match, leg)) {
    fit.angleFactor = 0;
  }

  const LegLength length = measureLeg(db.z1(), leg, excursion);
  if (!transition.judgeLength || length.path <= length.chord) return fit;
  fit.lengthFactor = lengthFactor(db, leg, length, tolerance);
  if (!tolerance.neighbours && isBentTwoKeyWord(match, length)) {
    fit.angleFactor *= match.segmentIP->m_PathRatio * kBentLineFactor;
  }
  fit.angleFactor *= fit.lengthFactor;
  return fit;
}

TurnFit _RKCSearchDB_CheckKeyTransition(WordMatch& match, const Transition& transition, const TraceLeg& edges,
                                        const TraceLeg& centres) {
  match.stepExtra = 0;
  if (transition.fromKey == match.db.noKey() || transition.toKey == match.db.noKey()) return {.accepted = true};
  if (!comesInOrder(transition, edges, centres)) return {.accepted = false};

  // The direction is taken between the centres and the length between the edges.
  TraceLeg leg{{centres.from.point, edges.from.sample}, {centres.to.point, edges.to.sample}};
  if (leg.from.point == leg.to.point) {
    if (!standsStill(edges)) {
      leg = edges;
    } else if (!standsStill(centres)) {
      leg.from.point = match.db.z1().point(centres.from.sample);
      leg.to.point = match.db.z1().point(centres.to.sample);
    } else {
      return {.accepted = true};
    }
  }
  const TurnFit fit = _RKCSearchDB_EvalTurn(match, transition, leg);
  if (fit.accepted) match.stepExtra = detourCost(fit.lengthFactor);
  return fit;
}

}  // namespace zo

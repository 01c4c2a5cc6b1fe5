/*
 * Walks the segments between neighbouring trace points in small steps, looks at the keys
 * underneath, and adds points where a key is crossed or approached. Each pass numbers the existing
 * points, appends new ones at the end of the buffer with numbers that follow their segment's start
 * or their own point, and sorts at the end. Order along the path therefore rests on dwOrder until
 * the sort is done.
 */
#include "keyboard/trace/key_insertion.h"

#include <algorithm>

#include "base/saturate.h"
#include "base/sort.h"
#include "keyboard/key_lookup.h"

namespace zo::keypath {
namespace {

constexpr uint32_t kOrderSpacing = 100;
constexpr float kShortestCrossingsPerKey = 10;
constexpr float kCrossingStepsPerKey = 20;
constexpr float kApproachStepsPerKey = 10;
// Bounds the key lookups per segment. At 20 steps per key unit the cap is reached at 50 units, and
// longer segments get coarser steps.
constexpr uint32_t kMaxSteps = 1000;
// Longest first, so that the search settles on the biggest jump. At 20 steps per key unit the
// first one spans a whole unit.
constexpr std::array<uint32_t, 5> kStrides{20, 10, 5, 2, 1};

// A segment cut into equal steps. The line goes on beyond the last one.
struct SteppedSegment {
  Vec from;
  Vec to;
  uint32_t steps;

  // `steps` must not be 0 here. From x = 100 to 200 in 4 steps, step 1 lies at 125 and step 5,
  // past the end, at 225.
  Vec at(uint32_t step) const {
    const auto along = [&](float start, float end) {
      return start + static_cast<float>(step) * (end - start) / static_cast<float>(steps);
    };
    return {along(from.x, to.x), along(from.y, to.y)};
  }
};

uint32_t stepsBetween(const LUMKDBInfo& kdb, const Point& from, const Point& to, float stepsPerKey) {
  return std::min(kMaxSteps, saturate<uint32_t>(stepsPerKey * distance(from, to) / _LUMKDB_KeyUnit(kdb)));
}

// The numbers leave room for the points that will be inserted behind each one.
void _LUMKDB_NumberTracePoints(Points points) {
  uint32_t order = 0;
  // Points get 100, 200, 300 and so on, which leaves 99 free numbers behind each.
  for (Point& point : points) point.dwOrder = order += kOrderSpacing;
}

void _LUMKDB_SortTracePoints(Points points) {
  // The sort has to be stable: two companions of one point share a number and keep the order in
  // which they were appended.
  stableSort(points, [](const Point& a, const Point& b) { return a.dwOrder < b.dwOrder; });
}

// `insert` is given the points as they were before the pass. What it appends is then sorted in by its dwOrder.
template <typename Insert>
void runInsertionPass(KdbTraceBuffer& trace, Insert insert) {
  _LUMKDB_NumberTracePoints(trace.points());
  insert(trace.points());
  _LUMKDB_SortTracePoints(trace.points());
}

void insertPoint(KdbTraceBuffer& trace, Vec place, uint16_t keyId, uint32_t order, uint32_t keyDistance) {
  Point* const point = appendPoint(trace, place);
  if (!point) return;
  point->wKeyId = keyId;
  point->dwOrder = order;
  point->dwKeyDistance = keyDistance;
}

const LUMKDBKey* keyAt(const LUMKDBInfo& kdb, Vec place) { return _LUMKDB_KeyAtPoint(kdb, place.x, place.y).key; }

// The longest stride from `step` that lands on the key again; 0 when none does.
uint32_t strideWithinKey(const LUMKDBInfo& kdb, const SteppedSegment& segment, uint32_t step, uint16_t keyId) {
  for (const uint32_t stride : kStrides) {
    const LUMKDBKey* const key = keyAt(kdb, segment.at(step + stride));
    if (key && key->wKeyId == keyId) return stride;
  }
  return 0;
}

void _LUMKDB_InsertCrossedKeys(LUMKDBInfo& kdb, const Point& from, const Point& to) {
  if (distance(from, to) < _LUMKDB_KeyUnit(kdb, kShortestCrossingsPerKey)) return;
  // Two ends on the same key have nothing to find between them, but two ends that share an id
  // without being on a key may still have keys in between.
  if (isOffPage(from) || isOffPage(to) || (from.wKeyId == to.wKeyId && isOnKey(from))) return;

  const uint32_t steps = std::min(kMaxSteps, stepsBetween(kdb, from, to, kCrossingStepsPerKey) + 1);
  const SteppedSegment segment{placeOf(from), placeOf(to), steps};
  uint16_t currentKey = from.wKeyId;
  uint32_t order = from.dwOrder;
  for (uint32_t step = 1; step <= steps && !isFull(kdb.sTrace); ++step) {
    // Skips ahead while the path stays on the current key. If that key lasts until step 33, the
    // walk goes from 1 to 21, from 22 to 32, and then singly to 34, where the next key is seen. A
    // stride may overshoot the segment, but it lands on the current key, so nothing is inserted
    // there.
    step += strideWithinKey(kdb, segment, step, currentKey);
    const LUMKDBKey* const key = keyAt(kdb, segment.at(step));
    if (!key || key->wKeyId == currentKey) continue;
    currentKey = key->wKeyId;
    // The ends already have points for their own keys. currentKey is updated all the same, so that
    // the strides work on those keys too.
    if (currentKey != from.wKeyId && currentKey != to.wKeyId) {
      insertPoint(kdb.sTrace, segment.at(step), currentKey, ++order, 0);
    }
  }
}

template <typename Wanted>
void insertCrossedKeysWhere(LUMKDBInfo& kdb, Wanted wanted) {
  runInsertionPass(kdb.sTrace, [&](Points points) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      if (wanted(points[i]) || wanted(points[i + 1])) _LUMKDB_InsertCrossedKeys(kdb, points[i], points[i + 1]);
    }
  });
}

// Above the keyboard a finger that makes a shift gesture is on its way to no key.
uint32_t distanceToCore(const LUMKDBInfo& kdb, const LUMKDBKey& key, Vec place) {
  const LUMWordSymbInfo& wordSymb = *kdb.pWordSymbInfo;
  const bool gesturesShift = wordSymb.bCapsGesture || wordSymb.bShiftGesture;
  if (gesturesShift && place.y < kdb.pCurrPage->wShiftMarginTop) return kUnknownKeyDistance;

  const Vec gap{static_cast<float>(key.sCoreRect.gapX(nearestUnit(place.x))),
                static_cast<float>(key.sCoreRect.gapY(nearestUnit(place.y)))};
  // Measured in key units, so that it does not depend on the size of the keyboard. Gaps of 30 and
  // 40 make a length of 50, which is half of kKeyDistanceScale when the key unit is 100.
  return nearestUnit(length(gap) / _LUMKDB_KeyUnit(kdb) * kKeyDistanceScale);
}

void _LUMKDB_InsertKeyClosestPoint(LUMKDBInfo& kdb, Point& point, const Point& neighbour) {
  if (isAnchor(point) || !isOnKey(point) || isOffPage(neighbour)) return;
  const LUMKDBKey* const key = keyWithId(*kdb.pCurrPage, point.wKeyId);
  if (!key) return;

  const SteppedSegment segment{placeOf(point), placeOf(neighbour),
                               stepsBetween(kdb, point, neighbour, kApproachStepsPerKey)};
  // With no steps the neighbour is too near to search towards. The loop below then does not run,
  // so at() never divides by 0.
  point.dwKeyDistance = segment.steps == 0 ? kUnknownKeyDistance : distanceToCore(kdb, *key, placeOf(point));

  uint32_t closestStep = 0;
  uint32_t closest = point.dwKeyDistance;
  // Both ends are left out, since they are points of the trace already.
  for (uint32_t step = 1; step < segment.steps; ++step) {
    const uint32_t keyDistance = distanceToCore(kdb, *key, segment.at(step));
    // Among equally close steps the first wins. Distances of 40 at the point and then 30, 10, 10,
    // 25 give step 2.
    if (keyDistance < closest) {
      closest = keyDistance;
      closestStep = step;
    }
  }
  if (closestStep != 0) insertPoint(kdb.sTrace, segment.at(closestStep), point.wKeyId, point.dwOrder + 1, closest);
}

}  // namespace

// Has to run before the points away from the keys are trimmed, because their segments are the ones
// searched here.
void _LUMKDB_InsertCrossedKeysNoKey(LUMKDBInfo& kdb) {
  insertCrossedKeysWhere(kdb, [](const Point& end) { return end.wKeyId == kNoKeyId; });
}

void _LUMKDB_InsertCrossedKeysAll(LUMKDBInfo& kdb) {
  insertCrossedKeysWhere(kdb, [](const Point&) { return true; });
}

void _LUMKDB_InsertKeyClosestPoints(LUMKDBInfo& kdb) {
  runInsertionPass(kdb.sTrace, [&](Points points) {
    for (size_t i = 0; i < points.size(); ++i) {
      // Looks both ways along the path, so one point can gain two companions.
      if (i > 0) _LUMKDB_InsertKeyClosestPoint(kdb, points[i], points[i - 1]);
      if (i + 1 < points.size()) _LUMKDB_InsertKeyClosestPoint(kdb, points[i], points[i + 1]);
    }
  });
}

}  // namespace zo::keypath

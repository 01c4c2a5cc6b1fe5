#include "keyboard/trace/key_path.h"

#include <algorithm>

#include "keyboard/key_lookup.h"
#include "keyboard/trace/anchors.h"
#include "keyboard/trace/key_insertion.h"

namespace zo::keypath {
namespace {

constexpr uint32_t kDrawnPointWeight = 1;
constexpr float kMergeWindowKeys = 2;
constexpr size_t kMinPointsToFold = 8;
constexpr size_t kMaxAnchorsToSplitRuns = 5;
constexpr size_t kLongestFoldedRun = 5;

void _LUMKDB_AssignTraceKeys(const LUMKDBInfo& kdb, Points points) {
  for (Point& point : points) {
    point.wKeyId = _LUMKDB_KeyAtPoint(kdb, point.fX, point.fY).keyId;
    point.dwWeight = kDrawnPointWeight;
  }
}

// A trace may begin or end in the shift zone, but not away from the keys. In between, a stretch off the keys keeps
// only its first and last point.
void _LUMKDB_TrimOffKeyPoints(KdbTraceBuffer& trace) {
  const Points points = trace.points();
  const auto isAstray = [](const Point& point) { return point.wKeyId == kNoKeyId || isOffPage(point); };
  for (auto point = points.begin(); point != points.end() && isAstray(*point); ++point) point->bDeleted = true;
  for (auto point = points.rbegin(); point != points.rend() && isAstray(*point); ++point) point->bDeleted = true;

  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Point& point = points[i];
    if (!isOnKey(point) && points[i - 1].wKeyId == point.wKeyId && points[i + 1].wKeyId == point.wKeyId) {
      point.bDeleted = true;
    }
  }
  _LUMKDB_CompactTracePoints(trace);
}

void _LUMKDB_DropOffKeyPoints(KdbTraceBuffer& trace) {
  for (Point& point : trace.points()) point.bDeleted = !isOnKey(point);
  _LUMKDB_CompactTracePoints(trace);
}

// The point that stands for a key in a range without an anchor on it: an end of the trace, or else the one nearest to
// the key's core. Null when no distance is known.
const Point* representativeOf(uint16_t keyId, Points range, Points whole) {
  if (&range.front() == &whole.front()) return &whole.front();
  if (&range.back() == &whole.back() && whole.back().wKeyId == keyId) return &whole.back();

  const Point* nearest = nullptr;
  for (const Point& point : range) {
    const uint32_t toBeat = nearest ? nearest->dwKeyDistance : kUnknownKeyDistance;
    if (point.wKeyId == keyId && !point.bDeleted && point.dwKeyDistance < toBeat) nearest = &point;
  }
  return nearest;
}

// Of the range's points on the key of its first one, keeps the anchors or, when there are none, a single point.
void _LUMKDB_MergeKeyRun(Points range, Points whole) {
  if (range.size() < 2) return;
  const uint16_t keyId = range.front().wKeyId;
  const bool anchored =
      std::ranges::any_of(range, [&](const Point& point) { return point.wKeyId == keyId && isAnchor(point); });
  const Point* const kept = anchored ? nullptr : representativeOf(keyId, range, whole);
  if (!anchored && !kept) return;
  for (Point& point : range) {
    if (point.wKeyId == keyId && !isAnchor(point) && &point != kept) point.bDeleted = true;
  }
}

// `rangeSize` is given the points from one that is still there to the last, and tells how many of them to merge.
template <typename RangeSize>
void mergeRanges(KdbTraceBuffer& trace, RangeSize rangeSize) {
  const Points points = trace.points();
  for (size_t first = 0; first + 1 < points.size(); ++first) {
    const Points rest = points.subspan(first);
    if (!rest.front().bDeleted) _LUMKDB_MergeKeyRun(rest.first(rangeSize(rest)), points);
  }
  _LUMKDB_CompactTracePoints(trace);
}

// A path along the border of two keys changes between them again and again; each should count once.
void _LUMKDB_MergeNearbyKeyPoints(LUMKDBInfo& kdb) {
  const float window = kMergeWindowKeys * _LUMKDB_KeyUnit(kdb);
  measureSegments(kdb.sTrace.points());
  mergeRanges(kdb.sTrace, [&](Points rest) {
    size_t count = 0;
    for (float walked = 0; count < rest.size(); ++count) {
      walked += rest[count].fSegmentLength;
      if (walked > window) break;
    }
    return count;
  });
}

void _LUMKDB_MergeKeyRuns(KdbTraceBuffer& trace) {
  mergeRanges(trace, [](Points rest) {
    size_t count = 1;
    while (count < rest.size() && rest[count].wKeyId == rest.front().wKeyId) ++count;
    return count;
  });
}

bool opensPosition(const Point& point) { return point.bSubPosition == 0; }

// The keys that were passed on the way from one anchor to the next share a position, as far as it can hold them.
void foldBetweenAnchors(Points points) {
  size_t passed = 0;
  for (auto point = std::find_if(points.begin(), points.end(), isAnchor); point != points.end(); ++point) {
    if (isAnchor(*point)) {
      passed = 0;
    } else {
      point->bSubPosition = static_cast<uint8_t>(passed++ % kMaxAlternatives);
    }
  }
}

// A long stroke may hide several letters, so it gets further positions, evenly spaced, while the word has room.
void splitLongRuns(Points points) {
  size_t positions = std::ranges::count_if(points, opensPosition);
  for (auto run = points.begin(); run != points.end() && positions < kMaxWordLength;) {
    const auto runEnd = std::find_if(run, points.end(), opensPosition);
    const size_t runLength = runEnd - run;
    if (runLength > kLongestFoldedRun) {
      const size_t splits = std::min((runLength - 1) / kLongestFoldedRun, kMaxWordLength - positions);
      const size_t spacing = runLength / (splits + 1);
      for (size_t split = 1; split <= splits; ++split) run[split * spacing].bSubPosition = 0;
      positions += splits;
    }
    run = std::find_if_not(runEnd, points.end(), opensPosition);
  }
}

void _LUMKDB_SpreadSubPositions(Points points) {
  if (points.size() < kMinPointsToFold) return;
  foldBetweenAnchors(points);
  const size_t anchors = std::ranges::count_if(points, isAnchor);
  if (anchors <= kMaxAnchorsToSplitRuns) splitLongRuns(points);
}

}  // namespace

float _LUMKDB_TraceToKeyPath(LUMKDBInfo& kdb) {
  KdbTraceBuffer& trace = kdb.sTrace;
  _LUMKDB_AssignTraceKeys(kdb, trace.points());
  _LUMKDB_InsertCrossedKeysNoKey(kdb);
  _LUMKDB_TrimOffKeyPoints(trace);
  const float totalLength = markAnchors(kdb, trace.points());

  _LUMKDB_InsertCrossedKeysAll(kdb);
  _LUMKDB_InsertKeyClosestPoints(kdb);
  _LUMKDB_DropOffKeyPoints(trace);
  _LUMKDB_MergeNearbyKeyPoints(kdb);
  _LUMKDB_MergeKeyRuns(trace);
  _LUMKDB_SpreadSubPositions(trace.points());
  return totalLength;
}

}  // namespace zo::keypath

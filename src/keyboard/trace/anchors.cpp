#include "keyboard/trace/anchors.h"

#include <algorithm>

#include "keyboard/trace/corner_detector.h"

namespace zo::keypath {
namespace {

constexpr float kStrongCorner = 10.0f * kCornerThreshold;
constexpr float kWeakCorner = 5.0f * kCornerThreshold;
constexpr float kMergeDistancesPerKey = 2;
constexpr float kEndZonesPerKey = 1.25f;
constexpr size_t kMinPointsToCompareCorners = 4;

void _LUMKDB_MarkTraceEnds(Points points) {
  points.front().dwWeight += kAnchorWeight;
  if (points.size() > 1) points.back().dwWeight += kAnchorWeight;
}

// Angles and lengths are those that the user drew, on the screen. The total is in page units.
float _LUMKDB_ComputeTurnAngles(const LUMKDBInfo& kdb, Points points) {
  float totalLength = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Point& point = points[i];
    if (isOffPage(point) || isOffPage(points[i + 1])) continue;
    const Vec here = screenPlaceOf(kdb, point);
    const Vec next = screenPlaceOf(kdb, points[i + 1]);
    point.fSegmentLength = length(here - next);
    totalLength += distance(point, points[i + 1]);
    if (i > 0 && !isOffPage(points[i - 1])) {
      point.fTurnAngle = turnAngleAt(screenPlaceOf(kdb, points[i - 1]), here, next);
    }
  }
  return totalLength;
}

// Of the points of one corner, the one that turns most stays an anchor.
void _LUMKDB_PickCornerPeaks(Points points) {
  uint8_t handledGroup = 0;
  for (size_t first = 0; first + 1 < points.size(); ++first) {
    const uint8_t group = points[first].bCornerGroup;
    if (group == 0 || group == handledGroup) continue;
    handledGroup = group;

    Point* peak = &points[first];
    for (Point& point : points.subspan(first + 1)) {
      if (point.bCornerGroup != group) break;
      const bool sharper = _LUM_Fabs(point.fTurnAngle) > _LUM_Fabs(peak->fTurnAngle);
      (sharper ? *peak : point).dwWeight = 0;
      if (sharper) peak = &point;
    }
  }
}

// The points from `first` on that are close to it along the path, or still on its key.
Points neighbourhoodOf(Points points, size_t first, float mergeDistance) {
  float walked = points[first].fSegmentLength;
  size_t end = first + 1;
  for (; end < points.size(); ++end) {
    walked += points[end].fSegmentLength;
    if (walked > mergeDistance && points[end].wKeyId != points[first].wKeyId) break;
  }
  return points.subspan(first, end - first);
}

// Of anchors that lie close together one stays: an end of the trace, or else the most significant.
void _LUMKDB_MergeCloseCorners(const LUMKDBInfo& kdb, Points points) {
  if (points.size() < kMinPointsToCompareCorners) return;
  measureSegments(points);
  for (size_t first = 0; first + 1 < points.size(); ++first) {
    if (!isAnchor(points[first])) continue;
    const Points close = neighbourhoodOf(points, first, _LUMKDB_KeyUnit(kdb, kMergeDistancesPerKey));
    if (std::ranges::count_if(close, isAnchor) < 2) continue;

    const Point* best = &close.front();
    for (const Point& point : close) {
      if (first != 0 && isAnchor(point) && point.fCornerScore > best->fCornerScore) best = &point;
    }
    if (&close.back() == &points.back()) best = &points.back();
    for (Point& point : close) {
      if (&point != best) point.dwWeight = 0;
    }
  }
}

// `end` is one end of the trace and `otherEnd` the other, so this serves both directions.
template <typename Iterator>
void dropCornersNear(Iterator end, Iterator otherEnd, float zone) {
  if (!isAnchor(*end)) return;
  float walked = 0;
  for (Iterator point = end + 1; point < otherEnd; ++point) {
    walked += distance(point[-1], *point);
    if (walked > zone) return;
    point->dwWeight = 0;
  }
}

void _LUMKDB_DropEndCorners(const LUMKDBInfo& kdb, Points points) {
  const float zone = _LUMKDB_KeyUnit(kdb, kEndZonesPerKey);
  dropCornersNear(points.begin(), points.end() - 1, zone);
  dropCornersNear(points.rbegin(), points.rend() - 1, zone);
}

bool isStrongCorner(const Point& point) { return isAnchor(point) && point.fCornerScore >= kStrongCorner; }
bool isWeakCorner(const Point& point) { return isAnchor(point) && point.fCornerScore < kWeakCorner; }

void dropCorner(Point& point) {
  point.dwWeight = 0;
  point.bCornerGroup = 0;
}

// Each weak corner that follows another one is measured against the first of their run, and the loser goes.
void thinWeakCorners(Points points) {
  Point* firstOfRun = nullptr;
  for (Point& point : points) {
    if (!isAnchor(point)) continue;
    if (!isWeakCorner(point)) {
      firstOfRun = nullptr;
    } else if (!firstOfRun) {
      firstOfRun = &point;
    } else {
      dropCorner(point.fCornerScore < firstOfRun->fCornerScore ? point : *firstOfRun);
    }
  }
}

// Beside a strong corner, weak ones are wobbles. The outermost anchors always stay.
void _LUMKDB_DropWeakCorners(Points points) {
  if (points.size() < kMinPointsToCompareCorners) return;
  const auto firstAnchor = std::find_if(points.begin(), points.end(), isAnchor);
  const auto pastLastAnchor = std::find_if(points.rbegin(), points.rend(), isAnchor).base();
  if (pastLastAnchor - firstAnchor < 2) return;

  const Points inner{firstAnchor + 1, pastLastAnchor - 1};
  if (std::ranges::none_of(inner, isStrongCorner)) return thinWeakCorners(inner);
  for (Point& point : inner) {
    if (isWeakCorner(point)) dropCorner(point);
  }
}

}  // namespace

float markAnchors(const LUMKDBInfo& kdb, Points points) {
  if (points.empty()) return 0;
  _LUMKDB_MarkTraceEnds(points);
  const float totalLength = _LUMKDB_ComputeTurnAngles(kdb, points);
  _LUMKDB_DetectCorners(kdb, points);
  _LUMKDB_PickCornerPeaks(points);
  _LUMKDB_MergeCloseCorners(kdb, points);
  _LUMKDB_DropEndCorners(kdb, points);
  _LUMKDB_DropWeakCorners(points);
  return totalLength;
}

}  // namespace zo::keypath

#include "keyboard/trace/filter.h"

#include <algorithm>

#include "keyboard/coordinates.h"

namespace zo::keypath {
namespace {

constexpr float kTremorsPerKey = 5;     // hooks and clusters are shorter than this part of a key
constexpr float kMaxAddedTurning = 20;  // in degrees; what collapsing a cluster may add to the path

// A hook is the short slip of a finger that lands or lifts.
bool isHook(const Point& end, const Point& bend, const Point& beyond, float tremor) {
  const float hook = distance(end, bend);
  return hook < tremor && 2 * hook < distance(bend, beyond);
}

void removeHooks(KdbTraceBuffer& trace, float tremor) {
  const auto& points = trace.sPoints;
  const uint32_t& count = trace.dwCount;
  while (count > 2 && isHook(points[0], points[1], points[2], tremor)) erasePoints(trace, 1, 1);
  while (count > 2 && isHook(points[count - 1], points[count - 2], points[count - 3], tremor)) {
    erasePoints(trace, count - 2, 1);
  }
}

// The last point that the path reaches from `first` within the length of a tremor.
size_t endOfCluster(Points points, size_t first, float tremor) {
  size_t last = first;
  for (float walked = 0; last + 1 < points.size(); ++last) {
    walked += distance(points[last], points[last + 1]);
    if (walked > tremor) break;
  }
  return last;
}

float sharpening(float before, float after) { return std::max(0.0f, _LUM_Fabs(after) - _LUM_Fabs(before)); }

// How much sharper the path turns, at the cluster and at the points on either side, when `centre` replaces it.
float addedTurning(Points points, size_t first, size_t last, Vec centre) {
  const Vec before = placeOf(points[first - 1]);
  const Vec entry = placeOf(points[first]);
  const Vec exit = placeOf(points[last]);
  const Vec after = placeOf(points[last + 1]);

  float added = sharpening(turnAngle(entry - before, exit - after), turnAngleAt(before, centre, after));
  if (first >= 2) {
    const Vec earlier = placeOf(points[first - 2]);
    added += sharpening(turnAngleAt(earlier, before, entry), turnAngleAt(earlier, before, centre));
  }
  if (last + 2 < points.size()) {
    const Vec later = placeOf(points[last + 2]);
    added += sharpening(turnAngleAt(exit, after, later), turnAngleAt(centre, after, later));
  }
  return added;
}

// A cluster is where the finger lingered between two longer strokes.
bool collapseCluster(KdbTraceBuffer& trace, size_t first, float tremor) {
  const Points points = trace.points();
  const size_t last = endOfCluster(points, first, tremor);
  if (last == first || last + 1 == points.size()) return false;
  if (distance(points[first - 1], points[last + 1]) < 2 * tremor) return false;

  const Vec centre = midpoint(placeOf(points[first]), placeOf(points[last]));
  if (addedTurning(points, first, last, centre) > kMaxAddedTurning) return false;
  moveTo(points[first], centre);
  erasePoints(trace, first + 1, last - first);
  return true;
}

void collapseClusters(KdbTraceBuffer& trace, float tremor) {
  for (size_t first = 1; first + 2 < trace.dwCount;) {
    if (!collapseCluster(trace, first, tremor)) ++first;
  }
}

}  // namespace

void _LUMKDB_FilterTracePoints(LUMKDBInfo& kdb, const HostTrace& host) {
  const float tremor = _LUMKDB_ScreenKeyUnit(kdb, kTremorsPerKey);
  reduceToLineRuns(kdb, host);
  removeHooks(kdb.sTrace, tremor);
  collapseClusters(kdb.sTrace, tremor);
  for (Point& point : kdb.sTrace.points()) {
    moveTo(point, {xAxis(kdb).toPageExact(point.fX), yAxis(kdb).toPageExact(point.fY)});
  }
}

}  // namespace zo::keypath

/*
 * Measures turns and key sizes for a trace and edits its points in place. The edits work on the
 * one array in the trace buffer, where only the first dwCount entries count, and they keep the
 * order of the points. Segment lengths do not follow these edits, so measureSegments has to run
 * again once points have moved or gone.
 */
#include "keyboard/trace/points.h"

#include <algorithm>
#include <numbers>

#include "keyboard/coordinates.h"

namespace zo::keypath {
namespace {

constexpr float kHalfTurn = 180;

}  // namespace

float turnAngle(Vec fromBefore, Vec fromAfter) {
  const float cross = fromBefore.x * fromAfter.y - fromBefore.y * fromAfter.x;
  const float dot = fromBefore.x * fromAfter.x + fromBefore.y * fromAfter.y;
  // Both vectors end at the turn, so a straight pass opens them to 180 degrees, which becomes 0.
  // Going from (0,0) over (1,0) to (1,1) gives cross -1 and dot 0, hence a turn of -90; doubling
  // straight back gives 180.
  const float opening = _LUM_Atan2(cross, dot) * kHalfTurn / std::numbers::pi_v<float>;
  return opening >= 0 ? kHalfTurn - opening : -(kHalfTurn + opening);
}

float _LUMKDB_KeyUnit(const LUMKDBInfo& kdb, float divisor) {
  return static_cast<float>(std::min(kdb.pCurrPage->dwMedianKeyWidth, kdb.pCurrPage->dwMedianKeyHeight)) / divisor;
}

float _LUMKDB_ScreenKeyUnit(const LUMKDBInfo& kdb, float divisor) {
  const float width = xAxis(kdb).lengthToScreen(static_cast<float>(kdb.pCurrPage->dwMedianKeyWidth));
  const float height = yAxis(kdb).lengthToScreen(static_cast<float>(kdb.pCurrPage->dwMedianKeyHeight));
  // The shorter side is picked after the conversion, since the axes may scale differently: a key
  // of 40 by 50 whose width alone doubles is 80 by 50 on the screen, and the unit is 50.
  return std::min(width, height) / divisor;
}

Vec screenPlaceOf(const LUMKDBInfo& kdb, const Point& point) {
  return {xAxis(kdb).toScreenExact(point.fX), yAxis(kdb).toScreenExact(point.fY)};
}

Point* appendPoint(KdbTraceBuffer& trace, Vec place, uint32_t time) {
  if (isFull(trace)) return nullptr;
  // The slot may still hold an erased point, so all its fields are cleared first.
  Point& point = trace.sPoints[trace.dwCount++] = {};
  moveTo(point, place);
  point.dwTime = time;
  point.wKeyId = kNoKeyId;
  return &point;
}

void erasePoints(KdbTraceBuffer& trace, size_t first, size_t count) {
  const Points points = trace.points();
  std::copy(points.begin() + first + count, points.end(), points.begin() + first);
  trace.dwCount -= static_cast<uint32_t>(count);
}

void _LUMKDB_CompactTracePoints(KdbTraceBuffer& trace) {
  const Points points = trace.points();
  const auto end = std::remove_if(points.begin(), points.end(), [](const Point& point) { return point.bDeleted; });
  trace.dwCount = static_cast<uint32_t>(end - points.begin());
}

void measureSegments(Points points) {
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].fSegmentLength = i + 1 < points.size() ? distance(points[i], points[i + 1]) : 0;
  }
}

}  // namespace zo::keypath

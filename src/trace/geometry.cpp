/*
 * Supplies the distances, directions and segment crossings that the matcher works with on scaled
 * keyboard coordinates. Names ending in 8 hold eighths of a unit, so short distances keep their
 * precision in integers. A crossing is found in three stages: the segments must turn back far
 * enough, their extended lines must meet, and the meeting point is then judged by how it lies to
 * each segment.
 */
#include "trace/geometry.h"

#include <optional>

#include "base/saturate.h"

namespace zo {
namespace {

// The sum of the two direction chords from which three segments can come back on themselves.
constexpr int kMinLoopTurn = 163;

// The cubic of diagonalExcess() in floating point.
constexpr double kExcessSquareTerm = 0.52865;
// For 100 by 100 the ratio is 1, which gives 100 + 100 * (0.52865 - 0.11303) = 141.56, against a
// true 141.42.
constexpr double kExcessCubeTerm = 0.11303;

struct Segment {
  RKPoint start;
  RKPoint end;

  // Widened because the product of two coordinate differences can exceed 32 bits in crossProduct.
  int64_t dx() const { return end.x - start.x; }
  int64_t dy() const { return end.y - start.y; }
  RKVector direction() const { return _RKVector_Make(start, end); }

  bool boxHolds(RKPoint point) const {
    RKBox box = RKBox::around(start);
    box.widen(end);
    return box.contains(point);
  }
};

int64_t crossProduct(const Segment& a, const Segment& b) { return a.dx() * b.dy() - a.dy() * b.dx(); }

// The segments need not touch: the gap from the end of the first to the start of the second counts
// as a third direction, and the turns into and out of it are added up.
bool turnsBack(const Segment& first, const Segment& second) {
  const RKVector link = _RKVector_Make(first.end, second.start);
  return directionChord(first.direction(), link) + directionChord(link, second.direction()) >= kMinLoopTurn;
}

std::optional<RKPoint> meetingPoint(const Segment& first, const Segment& second) {
  const int64_t determinant = crossProduct(first, second);
  // Zero means that the lines are parallel or that a segment is a single point.
  if (determinant == 0) return std::nullopt;
  // The fraction of the first segment at which the lines meet; below 0 or above 1 it lies on the
  // extension. For (0,0)-(10,0) and (4,-5)-(4,5) it is 40 / 100 = 0.4.
  const double along =
      static_cast<double>(crossProduct({first.start, second.start}, second)) / static_cast<double>(determinant);
  // Lines that are nearly parallel meet far beyond the range of a coordinate.
  const auto coordinate = [along](int start, int64_t delta) {
    return saturate<int16_t>(start + static_cast<double>(delta) * along + 0.5);
  };
  return RKPoint{coordinate(first.start.x, first.dx()), coordinate(first.start.y, first.dy())};
}

// A near miss counts too: by the nearer end of the first segment, but only by the farther end of the second.
Intersection classify(const Segment& first, const Segment& second, RKPoint point, int reach8) {
  const int toFirstStart = _RKPoint_distance8(point, first.start);
  const int toFirstEnd = _RKPoint_distance8(point, first.end);
  const int toSecondStart = _RKPoint_distance8(point, second.start);
  const int toSecondEnd = _RKPoint_distance8(point, second.end);
  // The point already lies on both lines, up to rounding, so being inside a segment's box means
  // being between its ends.
  const bool onFirst = first.boxHolds(point) || std::min(toFirstStart, toFirstEnd) <= reach8;
  const bool onSecond = second.boxHolds(point) || std::max(toSecondStart, toSecondEnd) <= reach8;

  if (onFirst && onSecond) return Intersection::OnBoth;
  // The point misses the second segment, and the nearer end names the side; a tie counts as the
  // end.
  if (onFirst) return toSecondStart < toSecondEnd ? Intersection::OffSecondStart : Intersection::OffSecondEnd;
  if (onSecond) return toFirstStart < toFirstEnd ? Intersection::OffFirstStart : Intersection::OffFirstEnd;
  return Intersection::None;
}

}  // namespace

int _RKPoint_rowDistance8(const RKCScaleParams& scale, RKPoint a, RKPoint b) {
  int dy = std::abs(b.y - a.y);
  if (a.y >= scale.lowerRowLine && b.y >= scale.lowerRowLine) {
    // Depth below the keyboard costs nothing. With a height of 100, rows 90 and 110 differ by 20 -
    // 10 = 10. For 105 and 110 the result is 5 - 10, and the unsigned saturation below turns such
    // a negative into 0.
    const int lowest = b.y > scale.kbdHeight ? b.y : a.y;
    dy -= std::max(lowest - scale.kbdHeight, 0);
  } else if (a.y > scale.upperRowLine || b.y > scale.upperRowLine) {
    // Applies as soon as one point lies below the upper line. When neither does, the vertical
    // distance counts unchanged.
    dy *= kOtherRowFactor;
  }
  return _RKPoint_lengthDxDy8(std::abs(b.x - a.x), saturate<uint16_t>(dy));
}

void _RKVector_SetOctant(RKVector& vector) {
  // By rightward, downward, and nearer to the x axis.
  static constexpr uint8_t kOctants[2][2][2] = {{{5, 4}, {2, 3}}, {{6, 7}, {1, 0}}};
  // Octants run clockwise on the screen from rightward: (10,3) gives 0, (3,10) gives 1 and (10,-3)
  // gives 7. Exact diagonals count as nearer to the x axis, and a zero vector gets 0.
  vector.octant = kOctants[vector.dx >= 0][vector.dy >= 0][std::abs(vector.dy) <= std::abs(vector.dx)];
}

void _RKVector_Normalize(RKVector& vector) {
  const int length = _RKPoint_distance({0, 0}, {vector.dx, vector.dy});
  vector.length = saturate<int16_t>(length);
  // A zero vector keeps its zero components, which also avoids the division by zero.
  if (length == 0) return;
  vector.dx = static_cast<int16_t>(vector.dx * kDirectionLength / length);
  vector.dy = static_cast<int16_t>(vector.dy * kDirectionLength / length);
}

RKVector _RKVector_Make(RKPoint from, RKPoint to) {
  RKVector vector{static_cast<int16_t>(to.x - from.x), static_cast<int16_t>(to.y - from.y), 0, 0};
  // The octant must be taken before scaling, which truncates: a dy of -1 in a long vector can
  // become 0 and lose its sign.
  _RKVector_SetOctant(vector);
  _RKVector_Normalize(vector);
  return vector;
}

void _RKCScaleParams_Set(RKCScaleParams& scale, int rowPitch8, int keyWidth8, int kbdHeight, int kbdWidth,
                         int upperRowLine, int lowerRowLine) {
  // To the nearest, halves going down.
  const auto divide = [](int value, int divisor) { return (value + divisor / 2 - 1) / divisor; };
  // The half width is rounded from the eighths, not from keyWidth: 188 eighths are 23.5 units, so
  // keyWidth is 23 and halfKeyWidth 12, where halving 23 would give 11.
  scale = {.rowPitch8 = rowPitch8,
           .rowPitch = divide(rowPitch8, kEighths),
           .keyWidth8 = keyWidth8,
           .keyWidth = divide(keyWidth8, kEighths),
           .halfKeyWidth = divide(keyWidth8, 2 * kEighths),
           .kbdHeight = kbdHeight,
           .kbdWidth = kbdWidth,
           .upperRowLine = upperRowLine,
           .lowerRowLine = lowerRowLine};
}

}  // namespace zo

using namespace zo;

double _RKPoint_distanceF(const RKPoint* a, const RKPoint* b) {
  const int dx = std::abs(b->x - a->x);
  const int dy = std::abs(b->y - a->y);
  const double longer = std::max(dx, dy);
  const double shorter = std::min(dx, dy);
  // Exact along an axis, and the guard against 0 / 0 when the points coincide.
  if (dx == 0 || dy == 0) return longer;
  const double ratio = shorter / longer;
  return longer + shorter * ratio * (kExcessSquareTerm - kExcessCubeTerm * ratio);
}

Intersection _RKPoint_intersectionPoint(const RKCScaleParams* scale, RKPoint* crossing, const RKPoint* p1,
                                        const RKPoint* p2, const RKPoint* p3, const RKPoint* p4) {
  const Segment first{*p1, *p2};
  const Segment second{*p3, *p4};
  // Without a sharp enough turn or a meeting point, crossing is set to (0,0), which is also a
  // valid coordinate. Callers must go by the returned value.
  const std::optional<RKPoint> point = turnsBack(first, second) ? meetingPoint(first, second) : std::nullopt;
  *crossing = point.value_or(RKPoint{0, 0});
  return point ? classify(first, second, *point, scale->keyWidth8) : Intersection::None;
}

// Reverses the vector; the length and octant of the result are left as they were.
void _RKVector_Sub(RKVector* result, const RKVector* vector) {
  result->dx = static_cast<int16_t>(-vector->dx);
  result->dy = static_cast<int16_t>(-vector->dy);
}

// Truncates toward zero, so -7 / 2 gives -3. The divisor must not be 0, and length and octant are
// not updated.
void _RKVector_Div_SB2(RKVector* result, const RKVector* vector, int16_t divisor) {
  result->dx = static_cast<int16_t>(vector->dx / divisor);
  result->dy = static_cast<int16_t>(vector->dy / divisor);
}

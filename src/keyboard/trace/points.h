// What all passes over a trace share: plane geometry, the key unit, and editing the list of points in place.
#pragma once

#include <span>

#include "base/math.h"
#include "lum/keyboard.h"

namespace zo::keypath {

using Point = LUMKDBTracePoint;
using Points = std::span<Point>;

inline constexpr uint32_t kAnchorWeight = 1000;
inline constexpr uint32_t kUnknownKeyDistance = 0xFFFFFFFF;
inline constexpr float kKeyDistanceScale = 1000;  // dwKeyDistance of one key unit

struct Vec {
  float x;
  float y;

  friend Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
};

inline Vec placeOf(const Point& point) { return {point.fX, point.fY}; }
inline Vec midpoint(Vec a, Vec b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
inline float length(Vec v) { return _LUM_Sqrt(v.x * v.x + v.y * v.y); }
inline float distance(const Point& a, const Point& b) { return length(placeOf(a) - placeOf(b)); }

inline void moveTo(Point& point, Vec place) {
  point.fX = place.x;
  point.fY = place.y;
}

// In degrees: 0 for a straight pass, the sign telling left from right. Both vectors point at the turn.
float turnAngle(Vec fromBefore, Vec fromAfter);
inline float turnAngleAt(Vec before, Vec place, Vec after) { return turnAngle(place - before, place - after); }

// The key unit, in which traces are measured, is the shorter side of a typical key.
float _LUMKDB_KeyUnit(const LUMKDBInfo& kdb, float divisor = 1);
float _LUMKDB_ScreenKeyUnit(const LUMKDBInfo& kdb, float divisor = 1);

Vec screenPlaceOf(const LUMKDBInfo& kdb, const Point& point);

inline bool isAnchor(const Point& point) { return point.dwWeight >= kAnchorWeight; }
inline bool isOffPage(const Point& point) { return point.wKeyId == kKeyIdOffPage; }
inline bool isOnKey(const Point& point) {
  return point.wKeyId != kNoKeyId && point.wKeyId != kKeyIdOffPage && point.wKeyId != kKeyIdShiftZone;
}

inline bool isFull(const KdbTraceBuffer& trace) { return trace.dwCount == trace.sPoints.size(); }

// Appends a point that is on no key and has no weight. Null when the buffer is full.
Point* appendPoint(KdbTraceBuffer& trace, Vec place, uint32_t time = 0);

void erasePoints(KdbTraceBuffer& trace, size_t first, size_t count);

// Removes the points that are marked as deleted.
void _LUMKDB_CompactTracePoints(KdbTraceBuffer& trace);

// Sets fSegmentLength in page units.
void measureSegments(Points points);

}  // namespace zo::keypath

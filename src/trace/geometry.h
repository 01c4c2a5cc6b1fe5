// Integer geometry in trace units. Every distance comes from one approximation that needs no square root, at one of
// three scales: whole units, eighths (names ending in 8) and 1/2048 units (Q11).
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdlib>

#include "lum/trace.h"

namespace zo {

inline constexpr int kEighths = 8;
inline constexpr uint32_t kQ11 = 2048;
inline constexpr uint32_t kQ11PerEighth = kQ11 / kEighths;
inline constexpr int kMaxDistance8 = 0xFFFF;
inline constexpr int kOtherRowFactor = 2;     // how much more a vertical miss counts than a sideways one
inline constexpr int kDirectionLength = 115;  // of a normalised vector

// A threshold as a share of some length or value, applied in integers.
struct Fraction {
  int num;
  int den;

  constexpr int of(int whole) const { return whole * num / den; }
};

// Exact, where `share.of(whole)` would round down.
constexpr bool isUnder(int value, Fraction share, int whole) { return value * share.den < whole * share.num; }

constexpr float ratioOf(std::integral auto part, std::integral auto whole) {
  return static_cast<float>(part) / static_cast<float>(whole);
}

constexpr RKPoint _RKPoint_make(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }
constexpr RKPoint midpoint(RKPoint a, RKPoint b) { return _RKPoint_make((a.x + b.x) / 2, (a.y + b.y) / 2); }

// A box that includes its edges.
struct RKBox {
  int16_t minX;
  int16_t maxX;
  int16_t minY;
  int16_t maxY;

  static constexpr RKBox around(RKPoint point) { return {point.x, point.x, point.y, point.y}; }

  constexpr int width() const { return maxX - minX; }
  constexpr int height() const { return maxY - minY; }
  constexpr bool contains(RKPoint p) const { return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY; }
  constexpr void widen(RKPoint p) {
    *this = {std::min(minX, p.x), std::max(maxX, p.x), std::min(minY, p.y), std::max(maxY, p.y)};
  }
};

// How much longer the diagonal of a rectangle is than its longer side, in Q11: a cubic in the ratio of the sides.
template <typename Unsigned>
constexpr uint32_t diagonalExcess(Unsigned longer, Unsigned shorter) {
  constexpr Unsigned kSquareTerm = 1083;
  constexpr Unsigned kCubeTerm = 231;
  const Unsigned square = longer * longer;
  return static_cast<uint32_t>((square / 2 + shorter * shorter * (kSquareTerm * longer - kCubeTerm * shorter)) /
                               square);
}

// The length of a displacement given by its two magnitudes, each below 65,536.
constexpr uint32_t lengthDxDyQ11(uint32_t dx, uint32_t dy) {
  // Up to here the cubic fits 32 bits, which spares most calls a 64-bit division.
  constexpr uint32_t kMaxNarrowSide = 171;
  const uint32_t longer = std::max(dx, dy);
  const uint32_t shorter = std::min(dx, dy);
  if (shorter == 0) return longer * kQ11;
  return longer * kQ11 + (longer <= kMaxNarrowSide ? diagonalExcess<uint32_t>(longer, shorter)
                                                   : diagonalExcess<uint64_t>(longer, shorter));
}

// Never 0, so that it can divide, and so that 0 can stand for "not measured".
constexpr int _RKPoint_lengthDxDy8(uint32_t dx, uint32_t dy) {
  return std::clamp(static_cast<int>(lengthDxDyQ11(dx, dy) / kQ11PerEighth), 1, kMaxDistance8);
}

inline uint32_t _RKPoint_distanceQ11(RKPoint a, RKPoint b) {
  return lengthDxDyQ11(std::abs(b.x - a.x), std::abs(b.y - a.y));
}
inline int _RKPoint_distance8(RKPoint a, RKPoint b) {
  return _RKPoint_lengthDxDy8(std::abs(b.x - a.x), std::abs(b.y - a.y));
}
inline int _RKPoint_distance(RKPoint a, RKPoint b) {
  return static_cast<int>((_RKPoint_distanceQ11(a, b) + kQ11 / 2) / kQ11);
}

// As distance8, but straying into another row counts double, and the way below the keyboard's edge not at all.
int _RKPoint_rowDistance8(const RKCScaleParams& scale, RKPoint a, RKPoint b);

void _RKVector_SetOctant(RKVector& vector);
void _RKVector_Normalize(RKVector& vector);
RKVector _RKVector_Make(RKPoint from, RKPoint to);

// The chord between two normalised directions: 0 for equal ones, 230 for opposite ones.
inline int directionChord(const RKVector& a, const RKVector& b) {
  return _RKPoint_distance({a.dx, a.dy}, {b.dx, b.dy});
}

void _RKCScaleParams_Set(RKCScaleParams& scale, int rowPitch8, int keyWidth8, int kbdHeight, int kbdWidth,
                         int upperRowLine, int lowerRowLine);

}  // namespace zo

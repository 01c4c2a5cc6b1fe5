// What the gesture matcher shows of itself: the memory it lives in, and its geometry.
//
// The matcher works in trace units: the key area is mapped onto a box 240 wide and 120 (three rows of keys) or 160
// (four or five) high, with y growing downwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/types.h"

namespace zo {

struct RKCSearchDB;
struct RKCTraceContext;

inline constexpr size_t kTraceArenaSize = 253952;

// The sub-record `trace` of LUMAWSharedInfo. All of the matcher's objects lie in the arena, so a copy of the shared
// record is a snapshot of them too.
struct TraceArena {
  alignas(8) std::array<uint8_t, kTraceArenaSize> abArena;
  RKCTraceContext* pContext;  // the arena's first block; null before LUMAWSysInit
  uint32_t dwUsed;            // offset of the first free byte
  uint8_t bLayoutReady;       // the page seen last can be traced on
};
static_assert(kIsPlainRecord<TraceArena>);

// Where the lines through two segments meet. "Off" names the segment that the point misses, and its nearer end.
enum class Intersection : int32_t {
  None = 0,
  OffFirstStart = 1,
  OffFirstEnd = 2,
  OffSecondStart = 3,
  OffSecondEnd = 4,
  OnBoth = 5,
};

}  // namespace zo

struct RKPoint {
  int16_t x;
  int16_t y;

  friend constexpr bool operator==(const RKPoint&, const RKPoint&) = default;
};

struct RKVector {
  int16_t dx;  // normalised, (dx, dy) is 115 long
  int16_t dy;
  int16_t length;  // before normalisation
  uint8_t octant;  // the 45 degree sectors, clockwise from the positive x axis
};

// The keyboard's measures in trace units. A name that ends in 8 counts eighths.
struct RKCScaleParams {
  int32_t rowPitch8;
  int32_t rowPitch;
  int32_t keyWidth8;
  int32_t keyWidth;
  int32_t halfKeyWidth;
  int32_t kbdHeight;
  int32_t kbdWidth;
  int32_t upperRowLine;  // centre line of the top row
  int32_t lowerRowLine;  // and of the bottom row
};

// One sample of a trace that has been resampled to even steps.
struct RKCPathPoint {
  int16_t x;
  int16_t y;
  uint32_t time;
  uint32_t length;  // of the path up to here, in 1/2048 units
  int16_t dx;       // displacement over the last three steps
  int16_t dy;
  int16_t ddx;  // how the displacement changes over the next three
  int16_t ddy;
  uint32_t bend;  // the square of that change
  uint16_t index;
  uint16_t reversals;  // why the search for crossings split the path here

  constexpr RKPoint point() const { return {x, y}; }
};

// The distance, approximated without a square root.
LUM_API double _RKPoint_distanceF(const RKPoint* a, const RKPoint* b);

// Intersects the line p1-p2 with the line p3-p4, provided that the way through the four points turns enough to come
// back on itself. `crossing` is (0, 0) where it does not, or where the lines are parallel.
LUM_API zo::Intersection _RKPoint_intersectionPoint(const RKCScaleParams* scale, RKPoint* crossing, const RKPoint* p1,
                                                    const RKPoint* p2, const RKPoint* p3, const RKPoint* p4);

// These two write dx and dy alone: negated, and divided toward zero. The divisor must not be 0.
LUM_API void _RKVector_Sub(RKVector* result, const RKVector* vector);
LUM_API void _RKVector_Div_SB2(RKVector* result, const RKVector* vector, int16_t divisor);

// Whether the key's first symbol is a, e, i, o or u in either case. Keys count by their position among the usable ones.
LUM_API uint8_t _RKCSearchDB_isVowelKey(const zo::RKCSearchDB* searchDB, uint8_t key);

// A sample of the trace that was matched last; null beyond its ends.
LUM_API const RKCPathPoint* _RKCSearchDB_GetZ1FixedData(const zo::RKCSearchDB* searchDB, int16_t index);

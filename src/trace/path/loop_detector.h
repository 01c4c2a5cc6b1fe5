// Finds the small loop that stands for a doubled letter. Going round, a finger reverses along x and y in turn; the
// detector gathers such reversals for as long as they fit one circle, and judges them when they stop doing so.
#pragma once

#include <cstdint>

#include "base/fixed_list.h"
#include "trace/geometry.h"

namespace zo {

struct RKCTracePath;

inline constexpr size_t kMaxLoopTurns = 10;
inline constexpr size_t kMaxLoopSamples = 384;

// A point as it was fed, before resampling.
struct RawSample {
  RKPoint point;
  uint32_t time;
  int dx;  // the step that led here; along an axis without motion, the last step that had any
  int dy;
};

// Named for the direction that the finger takes up. Opposite ones add up to 0.
enum class Reversal : int8_t { Up = -2, Left = -1, None = 0, Right = 1, Down = 2 };

struct Reversals {
  Reversal primary;
  Reversal secondary;  // where both axes reverse at once
};

struct LoopTurn {
  RKPoint point;
  Reversal code;
};

struct LoopDetector {
  FixedList<LoopTurn, kMaxLoopTurns> turns;     // the latest reversals; empty between loops
  FixedList<RKPoint, kMaxLoopSamples> samples;  // the places of all of them
  int wraps;                                    // how often `turns` was cut back
  int secondary;                                // entries of `turns` that share their place with another
  int sumX;
  int sumY;
  RKPoint centre;
  RKPoint first;
  RKPoint earlyCentre;  // between the first two reversals
  RKBox box;
  int startIndex;  // the path's last sample at the first reversal
  int lastIndex;   // and at the latest
  int meanRadius;
  int radiusLimit;    // how far from the centre a further reversal may lie
  int lastFirstDist;  // of the previous point from `first`
  bool closed;        // the trace has come back to where the loop began
  bool bigEnough;
};

// Also sets the step of `newest`.
Reversals _RKCTracePath_CountDirectionChanges(RawSample& newest, const RawSample& previous);

// Takes every raw sample in turn: `at` is where the reversals happened, if there were any.
void checkD2Sum2AvDoubleGesture(RKCTracePath& path, RKPoint at, Reversals reversals, bool penUp);

}  // namespace zo

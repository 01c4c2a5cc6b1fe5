// The matcher's working record: the trace that words are matched against, and the tuning.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_list.h"
#include "lum/trace.h"
#include "trace/layout/key_layout.h"
#include "trace/path/path_view.h"

namespace zo {

// Variants of the matcher, fixed at construction.
struct SearchOptions {
  bool fitLimitsToSpeed;
  bool skipKeyCompletion;
  bool weakenCloseTurns;     // otherwise two close turns become one,
  bool removeWeakerTurn;     // by dropping the weaker instead of averaging them
  bool keepTurnNearPenDown;  // weakened, instead of merged into the pen-down
};

struct RKCSearchDB {
  RKCTraceContext* context;
  SearchOptions options;

  // The knob trades speed (0) for accuracy (1000).
  bool tuned;
  int knobSetting;
  int knobHigh;
  int knobEffective;
  std::array<int, 3> knobLevels;  // repairs allowed at the setting, at `knobHigh` and at the knob's end
  int levelIndex;                 // which of them a word starts from
  int speedClass;                 // how freely keys may be repaired, 0 to 2
  float stepLimit;
  float repairCostLimit;
  float ipThresholdA;  // the two factors of the IP table's limits
  float ipThresholdB;

  FixedList<int, kMaxKeyRows> rowMidY;

  // The samples of the finished trace. They stay in the trace path's array, and hold until the next trace starts.
  const RKCPathPoint* z1Points;
  int z1Count;

  PathView z1() const { return {z1Points, z1Count}; }
};

void _RKCSearchDB_Construct(RKCSearchDB& searchDB);

// Follows a new layout. Only the first call tunes, so every later configuration keeps the IP table's own factors.
void _RKCSearchDB_Reset(RKCSearchDB& searchDB);

void _RKCSearchDB_SetSpeedAccuracy(RKCSearchDB& searchDB, int knob);

}  // namespace zo

// The matcher's working record: the trace that words are matched against, and the tuning.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_list.h"
#include "lum/trace.h"
#include "trace/layout/key_layout.h"
#include "trace/path/ip_table.h"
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

// How freely a key that does not fit may be repaired. It may always be omitted.
inline constexpr int kSpeedClassNoSwaps = 0;
inline constexpr int kSpeedClassVowelSwaps = 1;
inline constexpr int kSpeedClassAnySwaps = 2;

inline constexpr size_t kMaxExitIPs = 9;

// What it costs to match a doubled letter that was drawn without a loop.
struct RepeatWeights {
  float onStretch;
  float atIP;
  float ofTwoIPs;  // on top of `atIP`, where the whole trace has so few
  float ofThreeIPs;
  float atMergedIP;
  float limitPerKey;  // how far each doubled letter beyond the second raises the limit of the running cost
};

// Within this share of the row pitch, a height counts as the middle of its row.
inline constexpr Fraction kRowMiddleReach{1, 3};

// The box around the whole trace, as its last IP reports it.
struct EndBox {
  int width;
  int height;
  int midY;
  int rowDist;  // from `midY` to the nearest row's mid-line
  float area;   // with each side at least 1

  bool isCentredOnRow(int rowPitch) const { return rowDist <= kRowMiddleReach.of(rowPitch); }
};

// Where u, i and o stand side by side. A finger dips under them to tell one from the next.
struct VowelSpan {
  int bottom;  // 0 when the page has no such row
  int left;
  int right;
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
  int speedClass;                 // a kSpeedClass value
  float stepLimit;                // a word is given up when its running cost reaches this,
  float repairCostLimit;          // or when its repairs cost more than this
  float ipThresholdA;             // the two factors of the IP table's limits
  float ipThresholdB;

  FixedList<int, kMaxKeyRows> rowMidY;

  // The samples of the finished trace, "Z1". They stay in the trace path's array until the next trace starts.
  const RKCPathPoint* z1Points;
  int z1Count;

  // Its IPs, which stay in the IP table's pool.
  FixedList<RKCIPData*, kMaxIPs> ipList;  // without the Reentry IPs
  FixedList<RKCIPData*, kMaxDoubleLetters> doubleLetterList;
  FixedList<RKCIPData*, kMaxExitIPs> exitList;  // the Exit and Reentry IPs
  const RKCIPData* endIP;                       // the last pen-up of either kind; may be null
  EndBox endBox;
  int flaggedIPCount;     // of the counted IPs
  int flaggedPathCentre;  // of the last of them

  ExitRecords exits;
  bool doubleGestureCaps;  // the caps gesture is enabled and was drawn
  bool straightExit;

  VowelSpan uio;
  bool relaxedRepeats;
  RepeatWeights stepWeights;

  PathView z1() const { return {z1Points, z1Count}; }
  int ipCount() const { return static_cast<int>(ipList.size()); }
  const RKCIPData* findIP(int index) const { return index >= 0 && index < ipCount() ? ipList[index] : nullptr; }
  uint8_t noKey() const { return context->layout.keyCount; }
  RKPoint keyCentre(uint8_t key) const { return _RKCKeyLayout_GetKeyCentre(context->layout, key); }
  bool isVowel(uint8_t key) const { return _RKCSearchDB_isVowelKey(this, key) != 0; }
};

void _RKCSearchDB_Construct(RKCSearchDB& searchDB);

// Follows a new layout. Only the first call tunes, so every later configuration keeps the IP table's own factors.
void _RKCSearchDB_Reset(RKCSearchDB& searchDB);

void _RKCSearchDB_SetSpeedAccuracy(RKCSearchDB& searchDB, int knob);

}  // namespace zo

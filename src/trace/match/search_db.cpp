// Construction and tuning of the search DB, and the two questions that can be put to it from outside.
#include "trace/match/search_db.h"

#include <algorithm>

#include "base/symbols.h"
#include "trace/context.h"
#include "trace/path/ip_table.h"

namespace zo {
namespace {

constexpr int kKnobMax = 1000;
constexpr int kDefaultKnob = 500;
constexpr int kDefaultLevelIndex = 2;
constexpr float kTopLevel = 3;  // the repairs allowed at the knob's end

// Between these two settings the upper knob value catches up with the knob's end.
constexpr int kCatchUpStart = 600;
constexpr int kCatchUpEnd = 800;

constexpr int kVowelSwapsFromKnob = 300;
constexpr int kAnySwapsFromKnob = 950;

// A value that grows with the knob.
struct Ramp {
  float base;
  float rise;

  // The share runs from 0 to 1, so the step limit, for one, goes from 1.5 to 6.5.
  constexpr float at(float share) const { return base + rise * share; }
};

constexpr Ramp kStepLimit{1.5f, 5.0f};
constexpr Ramp kRepairCostLimit{2.25f, 1.75f};
constexpr Ramp kDistanceFactor{0.67f, 0.22999996f};
constexpr Ramp kApproachFactor{0.65f, 0.35000002f};

constexpr SymbView kVowels = u"aeiou";

float knobShare(int knob) { return static_cast<float>(std::clamp(knob, 0, kKnobMax)) / kKnobMax; }
// The fraction is cut off, so level 3 is reached only at the full 1000; 500 gives 1 and 999 gives
// 2.
int knobLevel(int knob) { return static_cast<int>(knobShare(knob) * kTopLevel); }

// Up to 600 the result lies halfway to the end, so 500 gives 750. From there a growing part of the
// other half is added: 700 gives 850 + 75 = 925, and 800 gives 1000.
int upperKnob(int knob) {
  if (knob > kCatchUpEnd) return kKnobMax;
  const int half = (kKnobMax - knob) / 2;
  return knob + half + half * std::max(knob - kCatchUpStart, 0) / (kCatchUpEnd - kCatchUpStart);
}

void _RKCSearchDB_DeriveThresholds(RKCSearchDB& searchDB) {
  const int knob = searchDB.knobEffective;
  const float share = knobShare(knob);
  searchDB.knobLevels = {knobLevel(searchDB.knobSetting), knobLevel(searchDB.knobHigh), knobLevel(kKnobMax)};
  searchDB.stepLimit = kStepLimit.at(share);
  searchDB.repairCostLimit = kRepairCostLimit.at(share);
  // The limits apply to the effective knob, not to the setting: 727 becomes 949 and still allows
  // vowel swaps only, while 728 becomes 951 and allows any.
  searchDB.speedClass = knob < kVowelSwapsFromKnob ? kSpeedClassNoSwaps
                        : knob < kAnySwapsFromKnob ? kSpeedClassVowelSwaps
                                                   : kSpeedClassAnySwaps;
  searchDB.ipThresholdA = kDistanceFactor.at(share);
  searchDB.ipThresholdB = kApproachFactor.at(share);
  _RKCIPTable_SetThresholds(*searchDB.context->ipTable, searchDB.ipThresholdA, searchDB.ipThresholdB);
}

// Runs from the first reset, and only here is tuned set, so a knob chosen before that reset gives
// way to the default.
void _RKCSearchDB_InitTuning(RKCSearchDB& searchDB) {
  _RKCSearchDB_SetSpeedAccuracy(searchDB, kDefaultKnob);
  searchDB.levelIndex = kDefaultLevelIndex;
  searchDB.tuned = true;
}

}  // namespace

void _RKCSearchDB_Construct(RKCSearchDB& searchDB) {
  searchDB.options = {.fitLimitsToSpeed = true,
                      .skipKeyCompletion = false,
                      .weakenCloseTurns = true,
                      .removeWeakerTurn = false,
                      .keepTurnNearPenDown = false};
}

void _RKCSearchDB_Reset(RKCSearchDB& searchDB) {
  if (!searchDB.tuned) _RKCSearchDB_InitTuning(searchDB);
  const RKCKeyLayout& layout = searchDB.context->layout;
  searchDB.rowMidY.clear();
  for (int row = 0; row < layout.rowCount; ++row) {
    // Row n lies between values n and n + 1, so the layout has to supply one value more than it
    // has rows.
    searchDB.rowMidY.push((_RKCKeyLayout_GetRowValue(layout, row) + _RKCKeyLayout_GetRowValue(layout, row + 1)) / 2);
  }
}

// The context and its IP table must be in place by now, because the derived thresholds are written
// through to that table. The maximum differs from knobHigh only for settings above 1000.
void _RKCSearchDB_SetSpeedAccuracy(RKCSearchDB& searchDB, int knob) {
  searchDB.knobSetting = knob;
  searchDB.knobHigh = upperKnob(knob);
  searchDB.knobEffective = std::max(knob, searchDB.knobHigh);
  _RKCSearchDB_DeriveThresholds(searchDB);
}

}  // namespace zo

using namespace zo;

uint8_t _RKCSearchDB_isVowelKey(const RKCSearchDB* searchDB, uint8_t key) {
  const RKCTraceContext& context = *searchDB->context;
  return kVowels.find(_LUM_SymToLower(_RKCKeyLayout_GetKeyChar(context.layout, key), context.language)) !=
         SymbView::npos;
}

// The result can be null for an index off the path, so callers have to test it.
const RKCPathPoint* _RKCSearchDB_GetZ1FixedData(const RKCSearchDB* searchDB, int16_t index) {
  return searchDB->z1().find(index);
}

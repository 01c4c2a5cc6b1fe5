// The inflection points of the current trace, in trace order, with its loops, its excursions above the keyboard and
// the distance limits that go with the layout.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_list.h"
#include "trace/context.h"
#include "trace/path/ip_data.h"
#include "trace/path/path_view.h"

namespace zo {

inline constexpr size_t kMaxIPs = 96;  // per trace, counting those that were dropped or merged
inline constexpr size_t kMaxDoubleLetters = 19;
inline constexpr size_t kMaxExitRecords = 64;

// Each limit has a value for a slow trace, one for use while the trace is drawn, and one in between for the search.
enum class LimitPass : uint8_t { Slow = 0, Search = 1, Live = 2 };

// The rows before these go by IP type: how far from such an IP its key may lie.
enum class LimitRow : uint8_t {
  ApproachRadius = 15,
  EndDistance = 16,
  EndApproach = 17,
  FirstDistance = 20,
  FirstApproach = 21,
  DetourAllowance = 22,
};
inline constexpr size_t kLimitRows = 23;

// In eighths.
struct PassLimits {
  uint16_t slow;
  uint16_t search;
  uint16_t live;

  constexpr int of(LimitPass pass) const {
    return pass == LimitPass::Live ? live : pass == LimitPass::Search ? search : slow;
  }
};

// One excursion above the keyboard.
struct ExitRecord {
  int16_t exitPathStart;
  int16_t exitX;     // at least 1
  int16_t reentryX;  // at least 1 once the trace has come back, 0 before
  int16_t reentryPathEnd;

  constexpr bool cameBack() const { return reentryX != 0; }
};
using ExitRecords = FixedList<ExitRecord, kMaxExitRecords>;

// The first excursion that starts between two samples, both included; null when none does.
const ExitRecord* _RKCIPTable_FindLoopRange(const ExitRecords& exits, int first, int last);

struct RKCIPTable {
  RKCTraceContext* context;
  std::array<PassLimits, kLimitRows> m_Limits;
  FixedList<int, kMaxKeyRows> m_RowBottom;

  FixedList<RKCIPData*, kMaxIPs> pIPTable;
  FixedList<RKCIPData*, kMaxDoubleLetters> m_DoubleLetterList;
  ExitRecords m_Exits;
  const RKCIPData* m_pLastExitIP;

  int m_TraceLength;          // in whole units, known at pen-up
  int m_PendingDoubleLetter;  // the number of the loop that the pen-up may merge into
  bool m_DoubleGestureFlag;   // a loop or scribble was drawn above the keyboard
  bool m_StraightExitFlag;    // the trace went straight from its start over the top edge

  size_t m_PoolUsed;
  std::array<RKCIPData, kMaxIPs> m_Pool;
  RKCIPData m_ScratchIP;  // handed out when the pool is used up; never enters a list
  RKCIPData m_DefaultIP;

  int count() const { return static_cast<int>(pIPTable.size()); }
  int _RKCIPTable_GetDoubleLetterCount() const { return static_cast<int>(m_DoubleLetterList.size()); }
  RKCIPData* find(int index) const { return index >= 0 && index < count() ? pIPTable[index] : nullptr; }
  RKCIPData* lastDoubleLetter() const { return m_DoubleLetterList.empty() ? nullptr : m_DoubleLetterList.back(); }
  bool isScratch(const RKCIPData& ip) const { return &ip == &m_ScratchIP; }

  int limit(LimitRow row, LimitPass pass) const { return m_Limits[static_cast<size_t>(row)].of(pass); }
  int limit(IPType type, LimitPass pass) const { return m_Limits[static_cast<size_t>(type)].of(pass); }

  // The search reads the samples that were handed over, every other pass those of the trace being drawn.
  PathView path(LimitPass pass = LimitPass::Live) const;
};

// A list that has no room abandons the trace.
template <typename T, size_t Capacity>
bool _RKCIPTable_ListAppend(RKCTraceContext& context, FixedList<T, Capacity>& list,
                            const std::type_identity_t<T>& item) {
  if (list.push(item)) return true;
  context.traceAbandoned = true;
  return false;
}

// Both follow a new layout: the first with the default factors, the second with those in force.
void _RKCIPTable_Configure(RKCIPTable& table);
void fitLimitsToLayout(RKCIPTable& table);

void _RKCIPTable_SetThresholds(RKCIPTable& table, float distanceFactor, float approachFactor);

// Forgets the previous trace.
void _RKCIPTable_Reset(RKCIPTable& table);

// A fresh record, numbered as the table's next IP. When the pool is used up: the scratch record, and the trace is
// abandoned.
RKCIPData& _RKCIPData_Construct(RKCIPTable& table, IPType type, RKPoint point, uint32_t time, int firstSample,
                                int lastSample);

// The IP at the nearest index that exists. An empty table first gets a Tap IP.
RKCIPData& _RKCIPTable_GetIPOrDefault(RKCIPTable& table, int index);

// Takes an IP out of the table and mends every index that points into it.
void _RKCIPTable_DeleteIP(RKCIPTable& table, const RKCIPData& ip);

// Whether two heights lie in one row of keys, or in neighbouring rows with one of them near the boundary.
bool _RKCIPTable_FindRow(const RKCIPTable& table, int y, int otherY, int tolerance = 0);

// Tells the list as well.
void _RKCIPTable_SetDoubleGestureFlag(RKCIPTable& table);

}  // namespace zo

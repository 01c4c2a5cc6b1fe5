/*
 * Keeps the current trace's inflection points in order and works out the distance limits that
 * belong to the layout. Records are taken from a fixed pool, and the table's lists hold pointers
 * to them, so a reset empties the lists and restarts the pool together. An IP's index is both its
 * place in the list and the number by which other records refer to it, which is why a deletion
 * walks the whole table. The limits and row bottoms outlive a trace and change only when the
 * layout or the factors are set again.
 */
#include "trace/path/ip_table.h"

#include <algorithm>

#include "base/record.h"
#include "lum/shared.h"
#include "trace/match/search_db.h"
#include "trace/path/loop_links.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr float kDefaultDistanceFactor = 0.65f;
constexpr float kDefaultApproachFactor = 0.8f;
constexpr int kLastRowOverhang = 24;  // how far below the keys the last row still reaches

enum class Factor : uint8_t { Distance, Approach };

// A limit before its factor, in eighths of half a key's width.
struct LimitRule {
  // Takes an IPType or a LimitRow, since both number rows of the same m_Limits array.
  template <typename Row>
  constexpr LimitRule(Row which, int slowValue, int liveValue, Factor scaledBy = Factor::Distance)
      : row{static_cast<size_t>(which)}, slow{slowValue}, live{liveValue}, factor{scaledBy} {}

  size_t row;
  int slow;
  int live;
  Factor factor;
};

// Exit, Reentry and Crossing admit no key: their rows stay 0.
constexpr LimitRule kLimitRules[] = {
    {IPType::PenDown, 32, 44},
    {IPType::PenUp, 32, 48},
    {IPType::Turn, 32, 44},
    {IPType::DoubleLetter, 22, 36},
    {IPType::PenUpMerged, 28, 36},
    {IPType::Pause, 20, 32},
    {IPType::WeakTurn, 26, 32},
    {IPType::LoopKey, 26, 32},
    {IPType::Tap, 24, 48},
    {LimitRow::ApproachRadius, 24, 32, Factor::Approach},
    {LimitRow::EndDistance, 36, 48},
    {LimitRow::EndApproach, 12, 18, Factor::Approach},
    {LimitRow::FirstDistance, 24, 40},
    {LimitRow::FirstApproach, 8, 12, Factor::Approach},
    {LimitRow::DetourAllowance, 22, 40},
};

struct RowPlace {
  size_t row;  // the row count for a place below all rows
  bool nearTop;
  bool nearBottom;
};

// Each bottom belongs to its own row. With bottoms 100 and 200 and a tolerance of 10, y = 95 is in
// row 0 near its bottom, and y = 105 is in row 1 near its top.
RowPlace placeInRows(const RKCIPTable& table, int y, int tolerance) {
  const auto& bottoms = table.m_RowBottom;
  for (size_t row = 0; row < bottoms.size(); ++row) {
    if (y <= bottoms[row]) return {row, row > 0 && y <= bottoms[row - 1] + tolerance, y >= bottoms[row] - tolerance};
  }
  return {bottoms.size(), false, false};
}

// One height near the shared boundary is enough. A place below all rows has neither flag, so it
// touches the last row only through that row's nearBottom.
bool touchAcrossBoundary(const RowPlace& upper, const RowPlace& lower) {
  return lower.row == upper.row + 1 && (upper.nearBottom || lower.nearTop);
}

}  // namespace

// Only the start of an excursion is tested: one that began before first does not count, even if it
// lasts into the range.
const ExitRecord* _RKCIPTable_FindLoopRange(const ExitRecords& exits, int first, int last) {
  for (const ExitRecord& record : exits) {
    if (first <= record.exitPathStart && record.exitPathStart <= last) return &record;
  }
  return nullptr;
}

PathView RKCIPTable::path(LimitPass pass) const {
  return pass == LimitPass::Search ? context->searchDB->z1() : context->tracePath->view();
}

void _RKCIPTable_Configure(RKCIPTable& table) {
  // The factors must be stored first, because fitLimitsToLayout reads them back from the search
  // DB.
  table.context->searchDB->ipThresholdA = kDefaultDistanceFactor;
  table.context->searchDB->ipThresholdB = kDefaultApproachFactor;
  fitLimitsToLayout(table);
}

void fitLimitsToLayout(RKCIPTable& table) {
  const RKCKeyLayout& layout = table.context->layout;
  table.m_RowBottom.clear();
  for (int row = 0; row < layout.rowCount; ++row) table.m_RowBottom.push(_RKCKeyLayout_GetRowValue(layout, row + 1));
  // Needs a layout with at least one row.
  table.m_RowBottom.back() += kLastRowOverhang;

  const RKCSearchDB& searchDB = *table.context->searchDB;
  _RKCIPTable_SetThresholds(table, searchDB.ipThresholdA, searchDB.ipThresholdB);
}

// Does not store the factors, so the next fitLimitsToLayout returns to those in the search DB. For
// a half key width of 20, the slow PenDown limit is 20 * 32 * 0.65, about 416 eighths or 52 units.
void _RKCIPTable_SetThresholds(RKCIPTable& table, float distanceFactor, float approachFactor) {
  const int halfKeyWidth = table.context->scale.halfKeyWidth;
  for (const LimitRule& rule : kLimitRules) {
    const float factor = rule.factor == Factor::Distance ? distanceFactor : approachFactor;
    const auto scaled = [=](int value) {
      return saturate<uint16_t>(static_cast<float>(halfKeyWidth * value) * factor);
    };
    table.m_Limits[rule.row] = {scaled(rule.slow), scaled(rule.live), scaled(rule.live)};
  }
}

void _RKCIPTable_Reset(RKCIPTable& table) {
  table.pIPTable.clear();
  table.m_DoubleLetterList.clear();
  table.m_Exits.clear();
  table.m_pLastExitIP = nullptr;
  table.m_TraceLength = 0;
  table.m_PendingDoubleLetter = 0;
  table.m_DoubleGestureFlag = false;
  table.m_StraightExitFlag = false;
  // Old records keep their contents until _RKCIPData_Construct clears them for reuse.
  table.m_PoolUsed = 0;
}

RKCIPData& _RKCIPData_Construct(RKCIPTable& table, IPType type, RKPoint point, uint32_t time, int firstSample,
                                int lastSample) {
  const bool exhausted = table.m_PoolUsed == table.m_Pool.size();
  if (exhausted) table.context->traceAbandoned = true;
  // m_PoolUsed falls only on a reset, so a deleted IP's record is not handed out again during the
  // trace.
  RKCIPData& ip = exhausted ? table.m_ScratchIP : table.m_Pool[table.m_PoolUsed++];

  clearRecord(ip);
  ip.m_Point = ip.m_RefPoint = point;
  ip.m_IPType = type;
  ip.m_MergeCount = 1;
  ip.m_Time = time;
  // Provisional: insertion sets the final index once the place along the trace is known.
  ip.m_IPIndex = table.count();
  ip.m_ExitLink = kNoIPIndex;
  ip.m_PathStart = firstSample;
  ip.m_PathEnd = lastSample;
  ip.centreOnRange();
  ip.m_PathRatio = ip.m_PathRatioCapped = ip.m_LoopMean = 1;
  ip.clearLinkedRange();
  ip.m_ApproachIndex.fill(kUnsetSample);
  ip.m_ApproachBendIndex.fill(kUnsetSample);
  return ip;
}

RKCIPData& _RKCIPTable_GetIPOrDefault(RKCIPTable& table, int index) {
  if (table.pIPTable.empty()) {
    clearRecord(table.m_DefaultIP);
    table.m_DefaultIP.m_IPType = IPType::Tap;
    table.pIPTable.push(&table.m_DefaultIP);
  }
  // With three IPs, index -1 gives the first and 7 the last. The push above keeps the upper bound
  // from being -1.
  return *table.pIPTable[std::clamp(index, 0, table.count() - 1)];
}

void _RKCIPTable_DeleteIP(RKCIPTable& table, const RKCIPData& ip) {
  // The loops are released first, while all indices still have their old values.
  const int gone = ip.m_IPIndex;
  releaseFromLoops(table, ip);
  for (int index = 0; index < table.count(); ++index) {
    RKCIPData& other = *table.pIPTable[index];
    // A forward count reaches from its IP to index + count. If IP 2 has a count of 3, it spans 2
    // to 5, and deleting 4 leaves a count of 2. Backward counts mirror this.
    if (index < gone && index + other.m_ForwardMultipleCount >= gone) --other.m_ForwardMultipleCount;
    if (index > gone && index - other.m_BackwardMultipleCount <= gone) --other.m_BackwardMultipleCount;
    if (index > gone) --other.m_IPIndex;
    if (other.m_ExitLink > gone) --other.m_ExitLink;
  }
  table.pIPTable.erase(gone);
}

bool _RKCIPTable_FindRow(const RKCIPTable& table, int y, int otherY, int tolerance) {
  const RowPlace one = placeInRows(table, y, tolerance);
  const RowPlace other = placeInRows(table, otherY, tolerance);
  // Tried both ways round, as either height may be the upper one. Two heights below all rows count
  // as one row.
  return one.row == other.row || touchAcrossBoundary(one, other) || touchAcrossBoundary(other, one);
}

void _RKCIPTable_SetDoubleGestureFlag(RKCIPTable& table) {
  table.m_DoubleGestureFlag = true;
  table.context->arenaOwner->list.bTraceDoubleLetter = 1;
}

}  // namespace zo

#include "trace/match/search_limits.h"

#include <algorithm>

#include "trace/match/hand_over.h"
#include "trace/match/key_runs.h"
#include "trace/path/key_approach.h"
#include "trace/path/key_distances.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr LimitPass kSearch = LimitPass::Search;

// The share, one in so many, by which the pen-down's distance moves toward a nearer approach.
constexpr int kEarlyStartParts = 3;

// A fast trace is a sloppy one.
void fitLimitsToSpeed(RKCIPTable& table, uint32_t speed) {
  for (PassLimits& limits : table.m_Limits) {
    limits.search = static_cast<uint16_t>(limits.slow + (limits.live - limits.slow) * speed / kMaxTraceSpeed);
  }
}

void reviseApproach(const RKCIPTable& table, const RKCIPData& prev, RKCIPData& ip, uint8_t key, bool pending) {
  const bool measured = !pending && ip.m_ApproachDist[key] != 0;
  if (measured && ip.m_ApproachDist[key] > table.limit(LimitRow::ApproachRadius, kSearch)) {
    ip.m_ApproachCost[key] = kNoApproachCost;
  } else if (!measured || ip.m_ApproachCost[key] == kNoApproachCost) {
    _RKCIPTable_CalcKeyLimits(table, prev, ip, key, kSearch);
  }
}

void reviseKeyCost(const RKCIPTable& table, RKCIPData& ip, RKCIPData* prev, RKCIPData* next, uint8_t key) {
  const bool penUp = (ip.m_MatchFlags & kMatchPenUp) != 0;
  if (!penUp && ip.m_KeyDist[key] > table.limit(ip.m_IPType, kSearch)) {
    ip.m_KeyCost[key] = kKeyNotAllowed;
  } else if (penUp || ip.m_KeyCost[key] == kKeyNotAllowed) {
    _RKCIPTable_CalcPairDistances(table, ip, prev, next, key, kSearch);
  }
}

// Computes only what is missing, or what the new limits judge differently.
void completeKeys(const RKCIPTable& table, RKCIPData& ip, RKCIPData* prev, RKCIPData* next) {
  const bool pending = !ip.hasCalculated(kKeyCostsDone);
  if (prev) _RKCIPTable_CalcInitialDistances(table, *prev);
  for (uint8_t key = 0; key < table.context->layout.keyCount; ++key) {
    const bool missing = pending || ip.m_KeyDist[key] == 0;
    if (missing) _RKCIPTable_CalcPairDistances(table, ip, prev, next, key, kSearch);
    if (prev) reviseApproach(table, *prev, ip, key, pending);
    if (!missing && !ip.is(IPType::Exit)) reviseKeyCost(table, ip, prev, next, key);
  }
}

// After an excursion the stretch starts where the trace came back.
RKCIPData* stretchStart(const RKCSearchDB& searchDB, int position) {
  if (position == 0) return nullptr;
  RKCIPData* prev = searchDB.ipList[position - 1];
  return prev->is(IPType::Exit) ? _RKCSearchDB_FindExitIP(searchDB, prev->m_IPIndex, IPType::Reentry) : prev;
}

// A finger often lands beside the first key and then slides over it.
void forgiveEarlyStart(const RKCIPTable& table, RKCIPData& first, const RKCIPData& second, uint8_t key) {
  const RKCTraceContext& context = *table.context;
  const int halfKey8 = kEighths * context.scale.halfKeyWidth;
  const int approach = second.m_ApproachDist[key];
  int distance = first.m_KeyDist[key];
  const bool slidOver =
      approach != 0 && approach < table.limit(LimitRow::FirstApproach, kSearch) && approach < distance;
  if (distance <= halfKey8 || !slidOver) return;

  int rowAware = _RKPoint_rowDistance8(context.scale, _RKCKeyLayout_GetKeyCentre(context.layout, key), first.m_Point);
  if (distance <= table.limit(LimitRow::FirstDistance, kSearch)) {
    rowAware = std::min(rowAware, std::max(halfKey8, pulledToward(approach, rowAware, kEarlyStartParts)));
    distance = pulledToward(approach, distance, kEarlyStartParts);
    first.m_KeyDistAdj[key] = static_cast<uint16_t>(distance);
  }
  first.m_KeyCost[key] = distance > table.limit(IPType::PenDown, kSearch)
                             ? kKeyNotAllowed
                             : saturate<uint16_t>(static_cast<float>(rowAware) * first.m_KeyWeight);
}

}  // namespace

void _RKCIPTable_CalcSearchLimits(RKCIPTable& table) {
  const RKCSearchDB& searchDB = *table.context->searchDB;
  if (searchDB.options.fitLimitsToSpeed) fitLimitsToSpeed(table, table.context->tracePath->speed);
  if (searchDB.options.skipKeyCompletion) return;

  const auto& ips = searchDB.ipList;
  const int count = searchDB.ipCount();
  for (int position = 0; position < count; ++position) _RKCIPTable_CalcMultipleCounts(table, position);
  for (int position = 0; position < count; ++position) {
    RKCIPData* next = position + 1 < count ? ips[position + 1] : nullptr;
    completeKeys(table, *ips[position], stretchStart(searchDB, position), next);
  }
  for (RKCIPData* loop : searchDB.doubleLetterList) completeKeys(table, *loop, nullptr, nullptr);

  if (count < 2) return;
  for (uint8_t key = 0; key < table.context->layout.keyCount; ++key) forgiveEarlyStart(table, *ips[0], *ips[1], key);
}

}  // namespace zo

/*
 * Turns the geometry of an IP and its neighbours into one cost per key. Distances come first, then
 * the approaches on the stretches to both neighbours, then the costs, since each stage reads what
 * the earlier ones left in the IPs. Bits in m_CalcFlags mark the finished stages, so a function
 * can ask for what it needs without repeating work. While the trace is drawn, an IP with no
 * successor gets only its distances, unless it ends the trace.
 */
#include "trace/path/key_distances.h"

#include <algorithm>

#include "trace/path/key_approach.h"
#include "trace/path/loop_links.h"

namespace zo {
namespace {

// The share, one in so many, by which a pen-up's distance moves toward a nearer approach.
constexpr int kOvershootParts = 4;

// Keys of the bottom row are measured from where a trace that overshot them went over the edge.
RKPoint measuringPoint(const RKCIPTable& table, const RKCIPData& ip, RKPoint keyCentre) {
  return ip.m_BelowKeyboard && keyCentre.y >= table.context->scale.lowerRowLine ? ip.m_RefPoint : ip.m_Point;
}

int approachOrNone(const RKCIPData* ip, uint8_t key) {
  return ip && ip->m_ApproachDist[key] != 0 ? ip->m_ApproachDist[key] : kNoApproachDist;
}

struct KeyFit {
  int plain8;     // decides whether the key is allowed
  int rowAware8;  // decides what it costs
};

// A finger often slides past the last key before it is lifted.
void forgiveOvershoot(const RKCIPTable& table, RKCIPData& penUp, const RKCIPData* next, uint8_t key, LimitPass pass,
                      KeyFit& fit) {
  const int approach = std::min(approachOrNone(&penUp, key), approachOrNone(next, key));
  const bool passedOver = approach < table.limit(LimitRow::EndApproach, pass) && approach < fit.rowAware8 &&
                          penUp.m_ApproachIndex[key] < penUp.m_PathCentre;
  // Only a key close enough to the place of lifting gains. One that the trace crossed and then
  // left far behind keeps its full distance.
  if (!passedOver || fit.plain8 > table.limit(LimitRow::EndDistance, pass)) return;

  // With four parts, an approach of 8 and a distance of 40 give (8 + 3 * 40) / 4 = 32: the key
  // gets cheaper, but the place of lifting still dominates.
  fit.rowAware8 = pulledToward(approach, fit.rowAware8, kOvershootParts);
  if (approach < fit.plain8) {
    fit.plain8 = pulledToward(approach, fit.plain8, kOvershootParts);
    penUp.m_KeyDistAdj[key] = static_cast<uint16_t>(fit.plain8);
  }
}

uint16_t keyCost(const RKCIPTable& table, RKCIPData& ip, const RKCIPData* next, uint8_t key, LimitPass pass) {
  if (ip.isAtTopEdge()) return 0;
  const RKPoint centre = _RKCKeyLayout_GetKeyCentre(table.context->layout, key);
  KeyFit fit{ip.m_KeyDist[key], _RKPoint_rowDistance8(table.context->scale, centre, measuringPoint(table, ip, centre))};
  if (ip.m_MatchFlags & kMatchPenUp) forgiveOvershoot(table, ip, next, key, pass, fit);
  if (ip.is(IPType::Crossing) || fit.plain8 > table.limit(ip.m_IPType, pass)) return kKeyNotAllowed;
  // The floor of 1 keeps an exact hit apart from the 0 that is returned at the top edge.
  return std::max(saturate<uint16_t>(static_cast<float>(fit.rowAware8) * ip.m_KeyWeight), uint16_t{1});
}

void markWithoutStretch(RKCIPData& first) {
  first.m_ApproachDist.fill(kNoApproachDist);
  first.m_ApproachCost.fill(kNoApproachCost);
  first.m_ApproachIndex.fill(kNoApproachSample);
  first.m_ApproachBendIndex.fill(kNoApproachSample);
  first.m_CalcFlags |= kLiveApproachDone;
}

}  // namespace

void _RKCIPTable_CalcInitialDistances(const RKCIPTable& table, RKCIPData& ip) {
  if (ip.hasCalculated(INITIAL_DISTANCES)) return;
  const RKCKeyLayout& layout = table.context->layout;
  for (uint8_t key = 0; key < layout.keyCount; ++key) {
    const RKPoint centre = _RKCKeyLayout_GetKeyCentre(layout, key);
    ip.m_KeyDist[key] = ip.m_KeyDistAdj[key] =
        static_cast<uint16_t>(_RKPoint_distance8(centre, measuringPoint(table, ip, centre)));
  }
  ip.m_CalcFlags |= INITIAL_DISTANCES;
}

void _RKCIPTable_CalcLimits(const RKCIPTable& table, RKCIPData& prev, RKCIPData& ip, LimitPass pass) {
  const uint8_t done = pass == LimitPass::Live ? kLiveApproachDone : kSearchApproachDone;
  if (ip.hasCalculated(done)) return;
  // The approaches are judged by the key distances of both IPs, so these must be in place before
  // the loop below.
  _RKCIPTable_CalcInitialDistances(table, prev);
  _RKCIPTable_CalcInitialDistances(table, ip);
  for (uint8_t key = 0; key < table.context->layout.keyCount; ++key) {
    _RKCIPTable_CalcKeyLimits(table, prev, ip, key, pass);
  }
  ip.m_CalcFlags |= done;
  // A search pass counts as the live one too, so a later live call does not overwrite its
  // approaches. The reverse does not hold: after a live pass, a search pass works them out again.
  ip.m_CalcFlags |= kLiveApproachDone;
}

void _RKCIPTable_CalcPairDistances(const RKCIPTable& table, RKCIPData& ip, RKCIPData* prev, RKCIPData* next,
                                   uint8_t key, LimitPass pass) {
  _RKCIPTable_CalcInitialDistances(table, ip);
  if (prev) _RKCIPTable_CalcLimits(table, *prev, ip, pass);
  // The stretch after this IP is stored in its successor, where a pen-up looks for a nearer
  // approach. The flags let the repeated call for each further key return at once.
  if (next) _RKCIPTable_CalcLimits(table, ip, *next, pass);
  ip.m_KeyCost[key] = keyCost(table, ip, next, key, pass);
}

void _RKCIPTable_CalcIPDistances(RKCIPTable& table, int index) {
  RKCIPData* ip = table.find(index);
  if (!ip) return;
  RKCIPData* prev = table.find(index - 1);
  RKCIPData* next = table.find(index + 1);
  const bool endsTrace = ip->isEnd() || ip->is(IPType::Tap);
  _RKCIPTable_CalcInitialDistances(table, *ip);
  if (!next && !endsTrace) return;

  if (next) _RKCIPTable_CalcInitialDistances(table, *next);
  if (prev) {
    _RKCIPTable_CalcLimits(table, *prev, *ip, LimitPass::Live);
  } else {
    markWithoutStretch(*ip);
  }
  // A Crossing gets no key costs here, yet it is flagged below like the rest, or it would stay
  // pending.
  if (!ip->is(IPType::Crossing) && !ip->hasCalculated(kKeyCostsDone)) {
    for (uint8_t key = 0; key < table.context->layout.keyCount; ++key) {
      _RKCIPTable_CalcPairDistances(table, *ip, prev, next, key, LimitPass::Live);
    }
  }
  ip->m_CalcFlags |= kKeyCostsDone;
  if (endsTrace) _RKCIPTable_RemoveIP(table);
}

// An IP that still waits for its successor stays unflagged and is tried again at the next call.
void _RKCIPTable_CalcPendingIPs(RKCIPTable& table) {
  for (int index = 0; index < table.count(); ++index) {
    if (!table.pIPTable[index]->hasCalculated(kKeyCostsDone)) _RKCIPTable_CalcIPDistances(table, index);
  }
}

}  // namespace zo

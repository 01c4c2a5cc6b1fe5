#include "trace/path/loop_ips.h"

#include <algorithm>

#include "trace/path/ip_creation.h"
#include "trace/path/ip_insertion.h"
#include "trace/path/loop_links.h"

namespace zo {
namespace {

constexpr int kMinLoopSteps = 6;
constexpr int kMaxLeadIn = 2;  // samples before the first reversal that the search for the loop's start covers
constexpr int kMinLoopGap = 3;
constexpr Fraction kCloseToCentre{2, 3};  // of the loop's size

// A loop is a further lap of the previous one within these bounds.
constexpr int kLapSamples = 4;
constexpr int kLapDistance = 30;

// How far from its centre a new loop collects IPs.
constexpr int kMinReach = 32;
constexpr int kPenDownReach = 36;

constexpr int kIPsPerLoop = 2;

// The reversals lie inside the loop. From one of them, this is the last sample before `bound` that is still close to
// the centre, as long as the trace does not leave the loop in between.
int extendLoop(const PathView& path, const LoopDetector& found, int size, int from, int direction, int bound) {
  int edge = from;
  for (int sample = from; (bound - sample) * direction > 0; sample += direction) {
    const int distance = _RKPoint_distance(path.point(sample), found.centre);
    if (distance >= size) break;
    if (distance <= kCloseToCentre.of(size)) edge = sample;
  }
  return edge;
}

// Two loops in a row share the samples between them.
int leadInBound(int start, const RKCIPData* previous) {
  const int bound = std::max(start - kMaxLeadIn, 0);
  if (!previous || bound >= previous->m_PathEnd + kMinLoopGap) return bound;
  return start < previous->m_PathEnd ? start : (start + previous->m_PathEnd) / 2;
}

bool isFurtherLap(const RKCIPTable& table, const RKCIPData& previous, RKPoint centre, int start, int end) {
  return previous.m_PathEnd >= start - kLapSamples && end >= previous.m_PathStart - kLapSamples &&
         _RKPoint_distance(previous.m_AnchorPoint, centre) < kLapDistance &&
         _RKCIPTable_FindRow(table, previous.m_AnchorPoint.y, centre.y);
}

bool belongsToNewLoop(const RKCIPData& loop, const RKCIPData& ip, int reach) {
  if (ip.isLinked() || ip.m_PathStart < loop.m_PathStart - kSamplesBeforeLoop) return false;
  if (ip.is(IPType::PenDown)) return distanceBetween(loop, ip) < kPenDownReach;
  return (ip.isTurnOrPause() || ip.is(IPType::LoopKey)) && ip.m_PathEnd <= loop.m_PathEnd + kSamplesAfterLoop &&
         distanceBetween(loop, ip) <= reach;
}

void addLoop(RKCIPTable& table, const LoopDetector& found, const LoopShape& shape, int start, int end) {
  RKCIPData& loop =
      _RKCIPData_Construct(table, IPType::DoubleLetter, found.centre, table.path().time(start), start, end);
  loop.m_AnchorPoint = found.centre;
  loop.m_LoopMean = shape.sideRatio;
  loop.m_LoopSpread = shape.weight;
  loop.m_StrongLoop = true;
  loop.m_Box = found.box;
  if (!_RKCIPTable_AddDoubleLetterIP(table, loop)) return;
  for (RKCIPData* ip : table.pIPTable) {
    if (belongsToNewLoop(loop, *ip, std::max(found.radiusLimit, kMinReach))) _RKCIPTable_CollectIPs(table, loop, *ip);
  }
}

// The pen-down does not count toward a loop that starts at it.
int requiredIPs(const RKCIPData& loop) { return loop.gestureIn == 0 ? kIPsPerLoop + 1 : kIPsPerLoop; }

// Nor do crossings, which are about to be deleted.
int missingIPs(RKCIPTable& table, const RKCIPData& loop) {
  int missing = requiredIPs(loop) - loop.m_LinkedCount;
  if (loop.m_LinkedCount == 0) return missing;
  for (int index = loop.m_LinkedFirst; index <= loop.m_LinkedLast; ++index) {
    if (_RKCIPTable_GetIPOrDefault(table, index).is(IPType::Crossing)) ++missing;
  }
  return missing;
}

// The widest part of the loop that has no IP yet.
int freeSample(const RKCIPData& loop) {
  const int before = loop.gestureIn - loop.m_PathStart;
  const int after = loop.m_PathEnd - loop.gestureOut;
  if (loop.m_LinkedCount == kIPsPerLoop && loop.gestureOut - loop.gestureIn >= 2 * (std::max(before, after) - 1)) {
    return (loop.gestureIn + loop.gestureOut) / 2;
  }
  return before < after ? loop.m_PathEnd - 1 : loop.m_PathStart + 1;
}

void addLoopKey(RKCIPTable& table, RKCIPData& loop, int sample) {
  RKCIPData& ip = _RKCIPTable_Rebuild(table, IPType::LoopKey, sample);
  if (_RKCIPTable_InsertIP(table, ip)) _RKCIPTable_CollectIPs(table, loop, ip);
}

}  // namespace

void recordLoop(RKCIPTable& table, const LoopDetector& found, const LoopShape& shape, bool penUp) {
  const PathView path = table.path();
  RKCIPData* previous = table.lastDoubleLetter();
  const int start = extendLoop(path, found, shape.size, found.startIndex, -1, leadInBound(found.startIndex, previous));
  const int end = extendLoop(path, found, shape.size, found.lastIndex, +1, path.last());
  if (end - start < kMinLoopSteps) return;

  if (previous && isFurtherLap(table, *previous, found.centre, start, end)) {
    previous->m_PathEnd = end;
    previous->centreOnRange();
    previous->m_AnchorPoint = midpoint(previous->m_AnchorPoint, found.centre);
  } else {
    addLoop(table, found, shape, start, end);
  }
  if (penUp && end >= path.last() - 1) table.m_PendingDoubleLetter = table._RKCIPTable_GetDoubleLetterCount();
}

void resolveLoops(RKCIPTable& table) {
  // The loop that moves up into the place of a dissolved one is taken as it is.
  for (int position = 0; position < table._RKCIPTable_GetDoubleLetterCount(); ++position) {
    RKCIPData& loop = *table.m_DoubleLetterList[position];
    const int missing = missingIPs(table, loop);
    if (missing >= 2) addLoopKey(table, loop, loop.m_PathStart + 1);
    if (missing >= 1) addLoopKey(table, loop, freeSample(loop));
    if (loop.m_LinkedCount < requiredIPs(loop)) _RKCIPTable_RemoveDoubleLetterIP(table, position);
  }
}

}  // namespace zo

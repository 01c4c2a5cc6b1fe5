/*
 * Keeps two records in step: each loop's range of collected IPs (first and last index, count, and
 * the path places of both ends) and the loop number that those IPs carry. Collecting stamps an IP,
 * then starts or widens the range and adopts free IPs caught in between; releasing narrows the
 * range again. Because ranges hold table indices, an IP must already sit in the table when it is
 * collected, and the other loops' ranges have to shift when one goes. Loop numbers start at 1 and
 * follow the order of the list, which leaves 0 for an IP without a loop.
 */
#include "trace/path/loop_links.h"

#include <cstdlib>

namespace zo {
namespace {

constexpr int kLinkDistance = 32;  // from a loop's centre to an IP that lies on it

bool isLinkable(const RKCIPData& ip) {
  return ip.isTurnOrPause() || ip.is(IPType::LoopKey) || ip.is(IPType::PenDown) || ip.is(IPType::PenUp) ||
         ip.is(IPType::Crossing);
}

int rangeSize(const RKCIPData& loop) { return loop.m_LinkedLast - loop.m_LinkedFirst + 1; }
int centreOf(RKCIPTable& table, int index) { return _RKCIPTable_GetIPOrDefault(table, index).m_PathCentre; }

// In an ordinary IP, gestureIn and gestureOut take the loop's own path range; in the loop itself
// they follow its outermost collected IPs. The positive number replaces the negative one of an IP
// that was merely linked.
void _RKCIPTable_CopyIPSummary(const RKCIPData& loop, RKCIPData& ip) {
  ip.m_DoubleLetterLink = loop.m_DoubleLetterLink;
  ip.m_AnchorPoint = loop.m_Point;
  ip.gestureIn = loop.m_PathStart;
  ip.gestureOut = loop.m_PathEnd;
  ip.m_LoopMean = loop.m_LoopMean;
  ip.m_LoopSpread = loop.m_LoopSpread;
  ip.m_StrongLoop = loop.m_StrongLoop;
}

void extendRange(RKCIPTable& table, RKCIPData& loop, const RKCIPData& ip) {
  if (ip.m_PathCentre < loop.gestureIn) {
    // Inserted in the place of the first, it has pushed the range along.
    if (loop.m_LinkedFirst == ip.m_IPIndex) ++loop.m_LinkedLast;
    loop.gestureIn = ip.m_PathCentre;
    loop.m_LinkedFirst = ip.m_IPIndex;
    loop.gestureOut = centreOf(table, loop.m_LinkedLast);
  } else if (ip.m_PathCentre > loop.gestureOut) {
    loop.gestureOut = ip.m_PathCentre;
    loop.m_LinkedLast = ip.m_IPIndex;
  } else {
    // An IP inserted between the ends has moved the last one up: 4 to 6 becomes 4 to 7.
    ++loop.m_LinkedLast;
  }
  ++loop.m_LinkedCount;

  // Counting up may overshoot the end of the table, where there is no IP to read a centre from.
  if (loop.m_LinkedLast >= table.count()) {
    loop.m_LinkedLast = table.count() - 1;
    loop.gestureOut = centreOf(table, loop.m_LinkedLast);
  }
}

// Free IPs between collected ones belong to the loop too, up to the first IP of another loop.
void adoptEnclosed(RKCIPTable& table, const RKCIPData& loop) {
  // Type and distance are not tested here, unlike in canLink: lying between collected IPs is
  // enough.
  for (int index = loop.m_LinkedFirst; index <= loop.m_LinkedLast; ++index) {
    RKCIPData& ip = _RKCIPTable_GetIPOrDefault(table, index);
    if (!ip.isLinked()) _RKCIPTable_CopyIPSummary(loop, ip);
    if (std::abs(ip.m_DoubleLetterLink) != loop.m_DoubleLetterLink) return;
  }
}

// Makes the count agree with the range.
void closeRange(RKCIPTable& table, RKCIPData& loop) {
  // If the range is 4 to 5 and the IP at 7 is collected, the range becomes 4 to 7 with a count of
  // 3; the free IP at 6 is then adopted and the count set to 4.
  if (loop.m_LinkedCount < rangeSize(loop)) adoptEnclosed(table, loop);
  if (rangeSize(loop) <= 0) {
    loop.m_LinkedLast = loop.m_LinkedFirst;
    loop.gestureOut = centreOf(table, loop.m_LinkedFirst);
  }
  loop.m_LinkedCount = rangeSize(loop);
}

// Reads the neighbours at their old indices, so it has to run before the IP leaves the table. Just
// the last index drops: when 4 goes from a range of 4 to 6, the old 5 moves into its place and the
// range is 4 to 5.
void shrinkRange(RKCIPTable& table, RKCIPData& loop, int gone) {
  if (loop.m_LinkedCount == 0 || gone < loop.m_LinkedFirst || gone > loop.m_LinkedLast) return;
  if (rangeSize(loop) == 1 || --loop.m_LinkedCount == 0) return loop.clearLinkedRange();
  if (gone == loop.m_LinkedFirst) loop.gestureIn = _RKCIPTable_GetIPOrDefault(table, gone + 1).m_PathStart;
  if (gone == loop.m_LinkedLast) loop.gestureOut = centreOf(table, gone - 1);
  --loop.m_LinkedLast;
}

}  // namespace

bool _RKCIPTable_AddDoubleLetterIP(RKCIPTable& table, RKCIPData& loop) {
  const ExitRecord* excursion = _RKCIPTable_FindLoopRange(table.m_Exits, loop.m_PathStart, loop.m_PathEnd);
  if (table.isScratch(loop) || (excursion && excursion->cameBack())) return false;
  if (!table.m_DoubleLetterList.push(&loop)) return false;
  // Numbered after the push, so the first loop gets 1.
  loop.m_DoubleLetterLink = loop.m_IPIndex = table._RKCIPTable_GetDoubleLetterCount();
  return true;
}

void _RKCIPTable_RemoveDoubleLetterIP(RKCIPTable& table, int position) {
  const int number = table.m_DoubleLetterList[position]->m_DoubleLetterLink;
  table.m_DoubleLetterList.erase(position);
  for (RKCIPData* loop : table.m_DoubleLetterList) {
    if (loop->m_DoubleLetterLink >= number) --loop->m_DoubleLetterLink;
  }
  for (RKCIPData* ip : table.pIPTable) {
    if (ip->m_DoubleLetterLink == number) {
      ip->m_DoubleLetterLink = 0;
      ip->clearLinkedRange();
    } else if (ip->m_DoubleLetterLink > number) {
      --ip->m_DoubleLetterLink;
    }
  }
}

bool canLink(const RKCIPData& loop, const RKCIPData& ip) {
  return !ip.isLinked() && isLinkable(ip) && ip.m_PathEnd >= loop.m_PathStart - kSamplesBeforeLoop &&
         ip.m_PathStart <= loop.m_PathEnd + kSamplesAfterLoop && distanceBetween(loop, ip) < kLinkDistance;
}

bool _RKCIPTable_LinkCloseIP(const RKCIPData& loop, RKCIPData& ip) {
  if (!canLink(loop, ip)) return false;
  ip.m_DoubleLetterLink = -loop.m_DoubleLetterLink;
  return true;
}

// An IP centred on either end of the range takes the loop's number but changes neither range nor
// count, so an end that is offered twice is counted once.
void _RKCIPTable_CollectIPs(RKCIPTable& table, RKCIPData& loop, RKCIPData& ip) {
  _RKCIPTable_CopyIPSummary(loop, ip);
  if (loop.gestureIn < 0 || loop.m_LinkedCount == 0) {
    loop.gestureIn = loop.gestureOut = ip.m_PathCentre;
    loop.m_LinkedFirst = loop.m_LinkedLast = ip.m_IPIndex;
    loop.m_LinkedCount = 1;
  } else if (ip.m_PathCentre != loop.gestureIn && ip.m_PathCentre != loop.gestureOut) {
    extendRange(table, loop, ip);
    closeRange(table, loop);
  }
}

void collectAlong(RKCIPTable& table, RKCIPData& loop, int index, int direction) {
  for (; RKCIPData* ip = table.find(index); index += direction) {
    // IPs that the loop already holds are stepped over; the first other one that fails canLink
    // ends the walk.
    if (ip->m_DoubleLetterLink == loop.m_DoubleLetterLink) continue;
    if (!canLink(loop, *ip)) return;
    _RKCIPTable_CollectIPs(table, loop, *ip);
  }
}

void releaseFromLoops(RKCIPTable& table, const RKCIPData& ip) {
  for (RKCIPData* loop : table.m_DoubleLetterList) {
    if (loop->m_DoubleLetterLink == ip.m_DoubleLetterLink) {
      shrinkRange(table, *loop, ip.m_IPIndex);
      continue;
    }
    // A loop that does not own the IP keeps its members, but those behind the gap slide down by
    // one.
    if (loop->m_LinkedFirst > ip.m_IPIndex) --loop->m_LinkedFirst;
    if (loop->m_LinkedLast > ip.m_IPIndex) --loop->m_LinkedLast;
  }
}

void _RKCIPTable_RemoveIP(RKCIPTable& table) {
  for (int position = table._RKCIPTable_GetDoubleLetterCount() - 1; position >= 0; --position) {
    RKCIPData& loop = *table.m_DoubleLetterList[position];
    // Goes from the back because a deletion moves the later IPs down, and keeps the first index in
    // a copy because the loop's range may change meanwhile.
    for (int index = loop.m_LinkedLast, first = loop.m_LinkedFirst; index >= first; --index) {
      const RKCIPData* ip = table.find(index);
      if (ip && ip->is(IPType::Crossing)) _RKCIPTable_DeleteIP(table, *ip);
    }
    if (loop.m_LinkedFirst != kNoIPIndex) loop.m_LinkedCount = rangeSize(loop);
  }
}

}  // namespace zo

#include "trace/path/ip_thinning.h"

#include <algorithm>
#include <cstdlib>

#include "trace/match/search_db.h"
#include "trace/path/key_distances.h"

namespace zo {
namespace {

// Two IPs are close when both the samples and the units between them are fewer than this.
struct Closeness {
  int samples;
  int distance;

  bool holdsFor(const RKCIPData& earlier, const RKCIPData& later) const {
    return later.m_PathStart - earlier.m_PathEnd < samples && distanceBetween(earlier, later) < distance;
  }
};

constexpr Closeness kCloseToPenDown{4, 19};
constexpr Closeness kCloseToPenUp{5, 21};
constexpr Closeness kCloseToNextTurn{2, 8};

// Two turns are on one key when they lie within these shares of a key's width and of the row pitch, and so few samples.
constexpr Fraction kOneKeyWidth{2, 3};
constexpr Fraction kOneKeyHeight{3, 4};
constexpr int kCloseTurnSamples = 9;

constexpr int kPauseAtTurnDistance = 16;  // a pause nearer than this to a turn is only the slowing down for it
constexpr int kReentryDepth = 12;         // above this line, a turn after a Reentry is only the way back

constexpr float kMaxWeakSkipCost = 0.2f;
constexpr float kAveragedTurnWeight = 7;
constexpr float kMinLastingTurnWeight = 5;  // a lighter turn may be removed for a stronger one close by

// A pen-up next to a turn counts by its distance from it, as a share of this.
constexpr float kPenUpFullDistance = 20;
constexpr int kPenUpMinDistance = 2;
constexpr float kPenUpMinShare = 0.05f;
constexpr float kPenUpWeightFactor = 0.5f;
constexpr float kPenUpSkipFactor = 0.2f;

// IPs on a loop are meant to be close together, so most rules leave them alone. Whether the neighbours are on one is
// noted before any rule replaces them.
struct Neighbourhood {
  IPSlot& slot;
  const SearchOptions& options;
  const RKCScaleParams& scale;
  bool freeWithPrev;
  bool freeWithNext;
};

// Averages the new IP into a neighbouring turn, each counting by the detections in it.
IPVerdict averageInto(RKCIPData& target, const IPSlot& slot) {
  const RKCIPData& ip = slot.ip;
  const bool targetIsLater = &target == slot.next();
  const RKCIPData& earlier = targetIsLater ? ip : target;
  const RKCIPData& later = targetIsLater ? target : ip;
  const int total = target.m_MergeCount + ip.m_MergeCount;
  const auto mean = [&](int own, int added) {
    return (target.m_MergeCount * own + ip.m_MergeCount * added + 1) / total;
  };

  target.m_Point = _RKPoint_make(mean(target.m_Point.x, ip.m_Point.x), mean(target.m_Point.y, ip.m_Point.y));
  target.m_PathCentre = mean(target.m_PathCentre, ip.m_PathCentre);
  target.m_Time = earlier.m_Time + (later.m_Time - earlier.m_Time) / total * later.m_MergeCount;
  target.m_PathStart = earlier.m_PathStart;
  target.m_PathEnd = later.m_PathEnd;
  target.m_MergeCount = static_cast<uint8_t>(total);
  target.m_KeyWeight = kAveragedTurnWeight;
  target.m_SkipCost = 0;
  target.m_CalcFlags = 0;
  _RKCIPTable_CalcPendingIPs(slot.table);
  return IPVerdict::Drop;
}

IPVerdict mergeIntoPenDown(const IPSlot& slot) {
  RKCIPData& penDown = slot.prev();
  const RKCIPData& ip = slot.ip;
  const int weight = penDown.m_MergeCount;
  const auto mean = [weight](int own, int added) { return (weight * own + added + weight) / (weight + 1); };

  penDown.m_Point = _RKPoint_make(mean(penDown.m_Point.x, ip.m_Point.x), mean(penDown.m_Point.y, ip.m_Point.y));
  penDown.m_Time += (ip.m_Time - penDown.m_Time) / (weight + 1);
  ++penDown.m_MergeCount;
  penDown.m_PathEnd = ip.m_PathEnd;
  penDown.centreOnRange();
  penDown.m_CalcFlags = 0;
  _RKCIPTable_CalcPendingIPs(slot.table);
  return IPVerdict::Drop;
}

// The finger was lifted above the keyboard, so the word ends where it left the keys.
void endTraceAtExit(const IPSlot& slot) {
  while (slot.next()) _RKCIPTable_DeleteIP(slot.table, *slot.table.pIPTable.back());
  RKCIPData& exit = slot.prev();
  exit.m_IPType = IPType::PenUpMerged;
  exit.m_MatchFlags = 0;
  exit.m_KeyWeight = kExitEndWeight;
  exit.m_SkipCost = 0;
  exit.m_PathEnd = exit.m_PathStart;
  exit.m_Box = slot.ip.m_Box;
  exit.m_Box.minY = 0;
  exit.m_CalcFlags &= INITIAL_DISTANCES | kLiveApproachDone;
  _RKCIPTable_CalcIPDistances(slot.table, exit.m_IPIndex);
}

bool isPauseAtTurn(const RKCIPData& pause, const RKCIPData& turn) {
  return pause.is(IPType::Pause) && turn.isTurn() && distanceBetween(pause, turn) < kPauseAtTurnDistance;
}

// Slowing down for a turn is no news: the pause goes, whichever of the two is new, and the turn is weakened.
template <typename DeleteNeighbour>
IPVerdict keepTurnOverPause(RKCIPData& ip, RKCIPData& neighbour, DeleteNeighbour deleteNeighbour) {
  if (isPauseAtTurn(ip, neighbour)) {
    _RKCIPTable_WeakenTurnIP(neighbour);
    return IPVerdict::Drop;
  }
  if (isPauseAtTurn(neighbour, ip)) {
    _RKCIPTable_WeakenTurnIP(ip);
    deleteNeighbour();
  }
  return IPVerdict::Keep;
}

IPVerdict offTheKeyboard(const Neighbourhood& around) {
  const IPSlot& slot = around.slot;
  const RKCIPData& ip = slot.ip;
  const bool afterExit = slot.prev().is(IPType::Exit);
  if (ip.is(IPType::PenUp)) {
    if (!afterExit) return IPVerdict::Keep;
    endTraceAtExit(slot);
    return IPVerdict::Drop;
  }
  const bool above = ip.m_Point.y < slot.table.context->refY;
  const bool marksKey = ip.m_IPType < IPType::Exit;
  const bool dropped = (marksKey && (above || afterExit)) || (afterExit && ip.is(IPType::Crossing));
  return dropped ? IPVerdict::Drop : IPVerdict::Keep;
}

// An arch over the top edge between two keys of the top row is only the way from one to the other.
IPVerdict archOverTopRow(const Neighbourhood& around) {
  IPSlot& slot = around.slot;
  const RKCIPData* before = slot.table.find(slot.index - 2);
  const int pitch = around.scale.rowPitch;
  const auto inTopRow = [pitch](const RKCIPData& ip) { return ip.m_Point.y >= 0 && ip.m_Point.y < pitch; };
  const RKCIPData& arch = slot.prev();
  const bool justAbove = arch.m_Point.y < 0 && arch.m_Point.y > -pitch;
  if (before && arch.is(IPType::Turn) && justAbove && inTopRow(*before) && inTopRow(slot.ip)) slot.deletePrev();
  return IPVerdict::Keep;
}

IPVerdict wobbleAtPenDown(const Neighbourhood& around) {
  const IPSlot& slot = around.slot;
  RKCIPData& ip = slot.ip;
  if (ip.isLinked() || !slot.prev().is(IPType::PenDown) || !kCloseToPenDown.holdsFor(slot.prev(), ip)) {
    return IPVerdict::Keep;
  }
  if (ip.is(IPType::Pause)) return IPVerdict::Drop;
  if (!ip.is(IPType::Turn)) return IPVerdict::Keep;
  if (!around.options.keepTurnNearPenDown) return mergeIntoPenDown(slot);
  _RKCIPTable_WeakenTurnIP(ip);
  return IPVerdict::Keep;
}

IPVerdict hookAtPenUp(const Neighbourhood& around) {
  RKCIPData& ip = around.slot.ip;
  const RKCIPData& prev = around.slot.prev();
  if (around.freeWithPrev && ip.is(IPType::PenUp) && prev.isTurnOrPause() && kCloseToPenUp.holdsFor(prev, ip)) {
    const int distance = distanceBetween(prev, ip);
    const float share =
        distance < kPenUpMinDistance ? kPenUpMinShare : static_cast<float>(distance) / kPenUpFullDistance;
    ip.m_IPType = IPType::PenUpMerged;
    ip.m_MatchFlags = kMergedPenUpFlags;
    ip.m_KeyWeight *= share * kPenUpWeightFactor;
    ip.m_SkipCost *= share * kPenUpSkipFactor;
  }
  return IPVerdict::Keep;
}

IPVerdict pauseAgainstPrev(const Neighbourhood& around) {
  IPSlot& slot = around.slot;
  if (!around.freeWithPrev) return IPVerdict::Keep;
  return keepTurnOverPause(slot.ip, slot.prev(), [&slot] { slot.deletePrev(); });
}

// Curving back onto the keys means nothing.
IPVerdict swerveAtReentry(const Neighbourhood& around) {
  const RKCIPData& ip = around.slot.ip;
  const bool swerve =
      around.slot.prev().is(IPType::Reentry) && ip.isTurnOrPause() && !ip.isLinked() && ip.m_Point.y < kReentryDepth;
  return swerve ? IPVerdict::Drop : IPVerdict::Keep;
}

bool turnOnOneKey(const RKCIPData& earlier, const RKCIPData& later, const RKCScaleParams& scale) {
  return earlier.isTurn() && later.isTurn() &&
         std::abs(later.m_Point.x - earlier.m_Point.x) <= kOneKeyWidth.of(scale.keyWidth) &&
         std::abs(later.m_Point.y - earlier.m_Point.y) <= kOneKeyHeight.of(scale.rowPitch) &&
         later.m_PathCentre - earlier.m_PathCentre < kCloseTurnSamples;
}

IPVerdict turnAgainstPrev(const Neighbourhood& around) {
  IPSlot& slot = around.slot;
  RKCIPData& prev = slot.prev();
  if (!around.freeWithPrev || !turnOnOneKey(prev, slot.ip, around.scale)) return IPVerdict::Keep;

  const bool prevIsStronger = prev.m_KeyWeight > slot.ip.m_KeyWeight;
  RKCIPData& weaker = prevIsStronger ? slot.ip : prev;
  if (around.options.weakenCloseTurns) {
    _RKCIPTable_WeakenTurnIP(weaker);
  } else if (!around.options.removeWeakerTurn) {
    return averageInto(prev, slot);
  } else if (weaker.m_KeyWeight < kMinLastingTurnWeight) {
    if (prevIsStronger) return IPVerdict::Drop;
    slot.deletePrev();
  }
  return IPVerdict::Keep;
}

IPVerdict turnAgainstNext(const Neighbourhood& around) {
  const IPSlot& slot = around.slot;
  if (!around.freeWithNext) return IPVerdict::Keep;
  RKCIPData& next = *slot.next();
  if (!slot.ip.isTurn() || !next.isTurn() || !kCloseToNextTurn.holdsFor(slot.ip, next)) return IPVerdict::Keep;
  if (!around.options.weakenCloseTurns) return averageInto(next, slot);
  _RKCIPTable_WeakenTurnIP(slot.ip);
  _RKCIPTable_WeakenTurnIP(next);
  return IPVerdict::Keep;
}

IPVerdict pauseAgainstNext(const Neighbourhood& around) {
  const IPSlot& slot = around.slot;
  if (!around.freeWithNext) return IPVerdict::Keep;
  return keepTurnOverPause(slot.ip, *slot.next(), [&slot] {
    if (!slot.followsPenDown()) _RKCIPTable_DeleteIP(slot.table, *slot.next());
  });
}

using Rule = IPVerdict (*)(const Neighbourhood&);
constexpr Rule kRules[] = {offTheKeyboard,  archOverTopRow,  wobbleAtPenDown, hookAtPenUp,     pauseAgainstPrev,
                           swerveAtReentry, turnAgainstPrev, turnAgainstNext, pauseAgainstNext};

}  // namespace

IPVerdict thinOut(IPSlot& slot) {
  const RKCTraceContext& context = *slot.table.context;
  const auto freeWith = [&slot](const RKCIPData* other) { return other && !other->isLinked() && !slot.ip.isLinked(); };
  const Neighbourhood around{slot, context.searchDB->options, context.scale, freeWith(&slot.prev()),
                             freeWith(slot.next())};
  for (const Rule rule : kRules) {
    if (rule(around) == IPVerdict::Drop) return IPVerdict::Drop;
  }
  return IPVerdict::Keep;
}

void _RKCIPTable_WeakenTurnIP(RKCIPData& turn) {
  if (turn.is(IPType::Turn)) {
    turn.m_KeyWeight *= kWeakeningFactor;
    turn.m_SkipCost = std::min(turn.m_SkipCost * kWeakeningFactor, kMaxWeakSkipCost);
  }
  turn.m_IPType = IPType::WeakTurn;
  turn.m_MatchFlags = kWeakTurnFlags;
}

}  // namespace zo

#include "trace/match/step_cost.h"

#include <algorithm>

namespace zo {
namespace {

constexpr float kCrossingCost = 1;        // a Crossing IP that no key accounts for
constexpr float kLinkedPenUpCost = 0.5f;  // passing a pen-up that lies on a loop
constexpr float kSharedIPCost = 0.8f;     // two keys at one IP

// A single letter where a loop was drawn.
constexpr float kMinLoopWeight = 0.1f;
constexpr float kUnusedLoopShare = 0.5f;

// With relaxed repeats their cost shrinks as the trace grows.
constexpr float kRelaxedNominalIPs = 4;
constexpr int kRelaxedMaxIPs = 8;

// A doubled letter over a run of IPs that is not one drawn loop.
constexpr float kFirstRunCost = 0.05f;
constexpr float kRunOfTwoIPTraceCost = 0.25f;
constexpr float kRunOfThreeIPTraceCost = 0.05f;
constexpr float kRunAtEndCost = 0.05f;
constexpr float kRunAtStartCost = 0.25f;
constexpr float kRunBeyondLoopCost = 1.25f;  // it swallows an end of the trace that lies outside its loop
constexpr float kShortRunCost = 0.1f;
constexpr float kLongRunCost = 0.05f;
constexpr int kLongRunIPs = 3;
constexpr float kMaxRunShareOfLimit = 0.7f;

// Each doubled letter beyond so many raises the limit of the running cost.
constexpr int kMarkedKeysWithinLimit = 2;

// The key before lies on the stretch into this IP or a later one, which accounts for a bulge.
bool followsKeyOnStretch(const WordMatch& match) {
  if (match.keyIndex <= 1) return false;
  const KeyBooking& previous = match.booked[match.keyIndex - 2];
  return previous.onStretch && match.ipIndex - 1 <= previous.ip;
}

float unusedLoopCost(const RKCIPData& ip) {
  const bool onLoop = ip.isCollected() && ip.m_StrongLoop && ip.m_LoopSpread >= kMinLoopWeight;
  return onLoop ? ip.m_LoopSpread * kUnusedLoopShare : 0;
}

float scaleRepeatCost(const RKCSearchDB& db, float cost) {
  if (!db.relaxedRepeats) return cost;
  return cost * (kRelaxedNominalIPs / static_cast<float>(std::min(db.ipCount(), kRelaxedMaxIPs)));
}

float repeatAtIPCost(const RKCSearchDB& db, const RKCIPData& ip, float cost) {
  const RepeatWeights& weights = db.stepWeights;
  if (ip.isMerged()) return weights.atMergedIP + cost;
  if (db.ipCount() == 2) cost += weights.ofTwoIPs;
  if (db.ipCount() == 3) cost += weights.ofThreeIPs;
  return weights.atIP + cost;
}

bool endsOutsideLoop(const RKCSearchDB& db, int loop) {
  return loop > 0 && db.endIP && db.endIP->m_DoubleLetterLink != loop && db.endIP->is(IPType::PenUp);
}

bool startsOutsideLoop(const RKCSearchDB& db) {
  const RKCIPData& start = *db.ipList[0];
  return start.is(IPType::PenDown) && !start.isCollected() && db.ipList[1]->isCollected();
}

// `ipIndex` has moved to the run's last IP already.
float runCost(WordMatch& match, const RKCIPData& first, float cost) {
  const RKCSearchDB& db = match.db;
  const int loop = first.m_DoubleLetterLink;
  const RKCIPData* last = db.findIP(match.ipIndex);
  if (loop > 0 && last && last->m_DoubleLetterLink == loop) return cost;

  if (match.loopStepSum == 0) {
    cost += kFirstRunCost;
    if (db.ipCount() == 2) cost += kRunOfTwoIPTraceCost;
    if (db.ipCount() == 3) cost += kRunOfThreeIPTraceCost;
  }
  if (match.ipIndex == db.ipCount() - 1) {
    cost += kRunAtEndCost;
    if (endsOutsideLoop(db, loop)) cost += kRunBeyondLoopCost;
  }
  if (match.ipIndex == match.ipsAhead) {
    cost += kRunAtStartCost;
    if (startsOutsideLoop(db)) cost += kRunBeyondLoopCost;
  }
  if (match.ipsAhead == 1) cost += kShortRunCost;
  if (match.ipsAhead > kLongRunIPs) cost += kLongRunCost;
  match.loopStepSum += match.ipsAhead + 1;
  return std::min(cost, kMaxRunShareOfLimit * db.stepLimit);
}

float skipCost(WordMatch& match, const RKCIPData& ip) {
  switch (ip.m_IPType) {
    case IPType::PenDown:
    case IPType::PenUp:
    case IPType::Turn:
    case IPType::WeakTurn:
      if (ip.isCounted()) ++match.skippedIPs;
      match.lastStepCentre = ip.m_PathCentre;
      return ip.m_SkipCost;
    case IPType::Pause: return ip.m_SkipCost;
    case IPType::PenUpMerged: return ip.isLinked() ? kLinkedPenUpCost : ip.m_SkipCost;
    default: return 0;
  }
}

}  // namespace

float _RKCSearchDB_StepCost(WordMatch& match, const RKCIPData* ip, MatchState state, float extra) {
  if (!ip || isRepair(state)) return 0;
  if ((ip->is(IPType::Exit) || ip->is(IPType::LoopKey)) && !isOnStretch(state)) return 0;
  const float base = placesKey(state) ? extra : 0;
  if (ip->is(IPType::Crossing)) {
    const bool unexplained = match.advanceIP && !isOnStretch(state) && !followsKeyOnStretch(match);
    return unexplained ? base + kCrossingCost : base;
  }

  const RKCSearchDB& db = match.db;
  switch (state) {
    case MatchState::PassIP: return skipCost(match, *ip);
    case MatchState::AtIP: return base + unusedLoopCost(*ip);
    case MatchState::TwoKeysAtIP: return base + kSharedIPCost;
    case MatchState::RepeatAtIP: return scaleRepeatCost(db, repeatAtIPCost(db, *ip, base));
    case MatchState::RepeatOnStretch: return scaleRepeatCost(db, db.stepWeights.onStretch + base);
    case MatchState::RepeatOverRun: return runCost(match, *ip, base);
    default: return base;
  }
}

void _RKCSearchDB_SetMarkedKeys(WordMatch& match) {
  match.markedKeyCount = match.markedKeyCursor = 0;
  for (int position = 0; position < match.keyCount(); ++position) {
    if (match.workRepeats[position] == 0) continue;
    ++match.markedKeyCount;
    if (position < match.keyIndex) ++match.markedKeyCursor;
  }
  const int beyond = std::max(match.markedKeyCount - kMarkedKeysWithinLimit, 0);
  match.runCostLimit = match.db.stepLimit + static_cast<float>(beyond) * match.db.stepWeights.limitPerKey;
}

}  // namespace zo

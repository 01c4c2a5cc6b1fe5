/*
 * Works on the turn factor booked for each key. recheckTurns overwrites it with a fresh angle
 * factor per transition; averageTurns reads whatever is booked at that time, raises it for some
 * keys on a stretch, caps it, stores it back and averages. The first key has no transition into
 * it, so both loops start at position 1.
 */
#include "trace/match/turn_factors.h"

#include <algorithm>

#include "trace/match/transition.h"

namespace zo {
namespace {

// A turn factor is 1 where the trace heads just as the keys lie, and grows with the difference.
constexpr float kMaxTurn = 5;
constexpr float kUnjudgedTurn = 1.75f;
constexpr float kNoTurnsPenalty = 2.25f;
constexpr int kMinIPsOfStroke = 2;  // with fewer counted IPs there is no direction to expect

// Where the keys make a detour, a trace that is this straight has its factor amplified.
constexpr float kMaxStraightRatio = 1.03f;
constexpr float kMaxDetourGain = 7;

// Scales only the excess over 1, so that 1 stays 1 whatever the gain: 1.5 with a gain of 7 gives
// 4.5.
float amplify(float turn, float gain) { return (turn - 1) * gain + 1; }

TraceSpot spotOf(const WordMatch& match, int position) {
  return {match.booked[position].point, match.path.matchedSample[position]};
}

float turnOfKey(const WordMatch& match, int position) {
  const KeyBooking& key = match.booked[position];
  if (!key.onStretch || position + 1 >= match.keyCount()) return key.turn;
  // A next key whose fit value is 0 is stepped over, and the way is measured to the key after it.
  // If the word ends before that, the factor stays as booked.
  const bool nextHasValue = match.booked[position + 1].fit.value != 0;
  const int after = position + (nextHasValue ? 1 : 2);
  return after < match.keyCount() ? _RKCSearchDB_SegmentCost(match, position, after, key.turn) : key.turn;
}

}  // namespace

bool recheckTurns(WordMatch& match) {
  match.altStretchPoints = false;
  for (int position = 1; position < match.keyCount(); ++position) {
    KeyBooking& key = match.booked[position];
    match.keyIndex = position;
    match.segmentIP = match.db.findIP(key.ip);
    const bool touchesRun =
        key.state == MatchState::RepeatOverRun || match.booked[position - 1].state == MatchState::RepeatOverRun;
    const Transition transition{.fromKey = match.keyAt(position - 1),
                                .toKey = match.keyAt(position),
                                .keyAfter = match.keyAt(position + 1),
                                .nearSwap = match.swapNearKey(position),
                                .judgeLength = !touchesRun,
                                .endsOnStretch = key.onStretch};
    const TraceLeg leg{spotOf(match, position - 1), spotOf(match, position)};
    const TurnFit fit = _RKCSearchDB_CheckKeyTransition(match, transition, leg, leg);
    // The keys from here on keep their earlier factors, so a refusal leaves a mix of old and new
    // ones.
    if (!fit.accepted) return false;
    key.turn = fit.angleFactor;
  }
  return true;
}

TurnMeans averageTurns(WordMatch& match) {
  float sum = 0;
  int judged = 0;
  for (int position = 1; position < match.keyCount(); ++position) {
    KeyBooking& key = match.booked[position];
    if (key.fit.value == 0 || key.turn <= 0) continue;
    key.turn = std::min(turnOfKey(match, position), kMaxTurn);
    sum += key.turn;
    ++judged;
  }
  // Also catches a one-key word and a word with nothing judged, so neither division below has a
  // zero divisor.
  if (sum < 1) {
    return match.db.flaggedIPCount < kMinIPsOfStroke ? TurnMeans{1, 1} : TurnMeans{kUnjudgedTurn, kNoTurnsPenalty};
  }
  const int transitions = match.keyCount() - 1;
  const float unjudgedSum = static_cast<float>(transitions - judged) * kUnjudgedTurn;
  // With four transitions, three of them judged at 1, 1.5 and 2, the sum is 4.5: the mean is 4.5 /
  // 3 = 1.5, the penalty (4.5 + 1.75) / 4, about 1.56.
  return {sum / static_cast<float>(judged), (sum + unjudgedSum) / static_cast<float>(transitions)};
}

float _RKCSearchDB_SegmentCost(const WordMatch& match, int position, int after, float turn) {
  const PathView z1 = match.db.z1();
  const int from = match.path.matchedSample[position - 1];
  const int to = match.path.matchedSample[after];
  // Without a stretch to measure, the full gain applies, and even a factor of 1 becomes 7, which
  // averageTurns then caps at 5.
  if (from > to || !z1.find(to)) return turn > 1 ? amplify(turn, kMaxDetourGain) : kMaxDetourGain;

  const uint32_t traceChord = _RKPoint_distanceQ11(z1.point(from), z1.point(to));
  if (traceChord == 0) return turn;
  const float traceRatio = ratioOf(z1.lengthQ11(from, to), traceChord);
  if (traceRatio > kMaxStraightRatio) return turn;

  const auto between = [&match](int one, int other) {
    return _RKPoint_distanceQ11(match.db.keyCentre(match.keyAt(one)), match.db.keyCentre(match.keyAt(other)));
  };
  const uint32_t keyChord = between(position - 1, after);
  if (keyChord == 0) return turn;
  const float keyRatio = ratioOf(between(position - 1, position) + between(position, after), keyChord);
  if (keyRatio <= traceRatio || turn <= 1) return turn;
  // Compares the surplus of both ways over a straight line: ratios of 1.10 for the keys and 1.02
  // for the trace give a gain of 5, and a turn of 1.2 becomes 2. A trace ratio of exactly 1 would
  // divide by zero, hence the plain quotient. The gain exceeds 1 either way, as the key ratio is
  // the larger here.
  const float gain = traceRatio > 1 ? (keyRatio - 1) / (traceRatio - 1) : keyRatio / traceRatio;
  return amplify(turn, std::min(gain, kMaxDetourGain));
}

}  // namespace zo

/*
 * Finds loops in the trace from the samples where it reverses along x or y. The steps of
 * neighbouring samples give the reversals, and checkD2Sum2AvDoubleGesture uses these to extend,
 * end or start the one loop held in path.loop. While the reversals fit the pattern, each updates
 * the loop's centre and box, and the first laps also its radius. When the loop ends, its laps,
 * place, size and shape decide whether it sets flags in the IP table, is recorded as a loop or is
 * forgotten. An empty list of turns means that no loop is being followed.
 */
#include "trace/path/loop_detector.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/math.h"
#include "trace/path/loop_ips.h"
#include "trace/path/trace_path.h"

namespace zo {
namespace {

constexpr size_t kTurnsPerLap = 4;
constexpr int kMinTurnsForRadius = 3;
constexpr int kMinLoopSide = 12;
constexpr int kMinClosingReach = 12;  // coming back this near to its start closes even the smallest loop
constexpr int kMaxSamplesWithoutReversal = 8;

// How far from the centre the second, the third and any later reversal may lie.
constexpr int kSecondTurnReach = 60;
constexpr int kThirdTurnReach = 31;
constexpr float kRadiusLimitFactor = 2.25f;
constexpr int kMinRadiusLimit = 24;

// Above the keyboard, a flat scribble does as well as a loop.
constexpr int kClearlyAboveY = -4;
constexpr int kMinScribbleWidth = 13;
constexpr int kMaxScribbleHeight = 2;

// The weight of a loop is the product of how square its box is, how evenly its reversals lie around the centre, and
// how fully they reach the box.
constexpr size_t kMinSamplesForStats = 3;
constexpr float kSparseLoopFactor = 0.25f;
constexpr float kMinEvenness = 0.15f;
constexpr float kMinFullness = 0.5f;
constexpr float kWeightGain = 1.75f;

enum class Course : uint8_t {
  Continues,
  Strays,  // the reversal follows the pattern, but too far away: it ends the loop and starts no other
  Breaks,
};

bool isAlongX(Reversal code) { return code == Reversal::Left || code == Reversal::Right; }
// Relies on the two codes of an axis being negatives of each other.
bool areOpposite(Reversal a, Reversal b) { return static_cast<int>(a) + static_cast<int>(b) == 0; }

Reversal reversalOf(int before, int after, Reversal toPositive, Reversal toNegative) {
  if ((before > 0) == (after > 0)) return Reversal::None;
  return after > 0 ? toPositive : toNegative;
}

// A loop closes once the trace is getting nearer to its first reversal again and is within reach
// of that point or of the early centre. The reach grows with the loop: a mean radius of 20 gives
// 20, while one of 8 gives the minimum of 12.
void watchForClosure(LoopDetector& loop, RKPoint at) {
  const int fromFirst = _RKPoint_distance(loop.first, at);
  const int gap = std::min(fromFirst, _RKPoint_distance(loop.earlyCentre, at));
  if (fromFirst < loop.lastFirstDist && gap <= std::max(kMinClosingReach, loop.meanRadius)) {
    loop.closed = true;
    loop.box.widen(at);
  }
  loop.lastFirstDist = fromFirst;
}

// The axes must take turns, and each must go back the way it came. Anything goes along the loop's top line.
bool followsPattern(const LoopDetector& loop, RKPoint at, Reversals reversals) {
  if (at.y == loop.box.minY) return true;
  const Reversal last = loop.turns.back().code;
  if (isAlongX(reversals.primary) == isAlongX(last)) return false;
  if (loop.turns.size() == 1) return true;
  // After Right and then Down, only Left can come next, and a secondary reversal in the same
  // sample must be Up.
  return areOpposite(loop.turns[loop.turns.size() - 2].code, reversals.primary) &&
         (reversals.secondary == Reversal::None || areOpposite(last, reversals.secondary));
}

bool isWithinReach(const LoopDetector& loop, RKPoint at) {
  if (loop.turns.size() == 1) return _RKPoint_distance(loop.centre, at) < kSecondTurnReach;
  if (loop.turns.size() > 2) return _RKPoint_distance(loop.centre, at) <= loop.radiusLimit;
  // The new point is tested against the centre that it would itself help to form. A point 45 away
  // from the present centre pulls it 15 nearer, which leaves 30 and passes; one 48 away leaves 32
  // and strays.
  const RKPoint centreOfThree = _RKPoint_make((2 * loop.centre.x + at.x) / 3, (2 * loop.centre.y + at.y) / 3);
  return _RKPoint_distance(centreOfThree, at) < kThirdTurnReach;
}

Course judgeCourse(const RKCTracePath& path, RKPoint at, Reversals reversals) {
  const LoopDetector& loop = path.loop;
  const bool above = path.aboveKeyboard;
  const bool staysOnItsSide = above ? at.y < 0 : at.y >= -(path.context->scale.rowPitch / 2);
  if (!staysOnItsSide) return Course::Breaks;
  if (reversals.primary == Reversal::None) {
    const bool recent = path.view().last() - loop.lastIndex < kMaxSamplesWithoutReversal;
    return above || recent ? Course::Continues : Course::Breaks;
  }
  if (!followsPattern(loop, at, reversals)) return Course::Breaks;
  return above || isWithinReach(loop, at) ? Course::Continues : Course::Strays;
}

struct RadiusStats {
  int mean8;
  float deviation8;
};

RadiusStats _RKCTracePath_DistanceStats(const LoopDetector& loop) {
  const int count = static_cast<int>(loop.samples.size());
  int sum = 0;
  for (const RKPoint sample : loop.samples) sum += _RKPoint_distance8(loop.centre, sample);
  const int mean = (sum + count / 2) / count;
  double squares = 0;
  for (const RKPoint sample : loop.samples) {
    const double offset = _RKPoint_distance8(loop.centre, sample) - mean;
    squares += offset * offset;
  }
  return {mean, static_cast<float>(_LUM_SqrtDouble(squares / count))};
}

// Nothing when the reversals lie too far out for the box to be their loop.
std::optional<LoopShape> measureShape(const LoopDetector& loop) {
  const int width = std::max(loop.box.width(), 1);
  const int height = std::max(loop.box.height(), 1);
  const int size = std::max(width, height);
  float sideRatio = ratioOf(height, width);
  if (sideRatio > 1) sideRatio = 1 / sideRatio;
  if (loop.samples.size() < kMinSamplesForStats) return LoopShape{size, sideRatio, sideRatio * kSparseLoopFactor};

  const RadiusStats stats = _RKCTracePath_DistanceStats(loop);
  if (stats.mean8 >= kEighths * size) return std::nullopt;
  const auto mean = static_cast<float>(stats.mean8);
  const int boxRadius8 = kEighths * size / 2;
  // For a square box of size 40 with a mean radius of 25 and a deviation of 5, evenness is 1 - 10
  // / 25 = 0.6, fullness is 1 - |1 - 20 / 25| = 0.8, and the weight is 0.6 * 0.8 * 1.75 = 0.84.
  const float evenness = std::max(1 - 2 * stats.deviation8 / mean, kMinEvenness);
  const float fullness = std::max(1 - _LUM_Fabs(1 - ratioOf(boxRadius8, stats.mean8)), kMinFullness);
  return LoopShape{size, sideRatio, std::min(sideRatio * evenness * fullness * kWeightGain, 1.0f)};
}

struct LoopEnding {
  bool fullLap;
  bool aboveTop;
  bool penUp;
};

// A loop on the keys doubles a letter; one above them is the gesture for capitals.
void judgeLoop(RKCTracePath& path, const LoopEnding& ending) {
  const LoopDetector& loop = path.loop;
  RKCIPTable& table = *path.context->ipTable;
  // The count of wraps leaves 0 only after more than eight turns, which is over two laps.
  if (loop.wraps > 1 || (loop.wraps > 0 && loop.turns.size() > 1)) {
    _RKCIPTable_GetIPOrDefault(table, 0).m_SameKeyFlag = true;
  }
  if (ending.aboveTop && loop.box.width() >= kMinScribbleWidth && loop.box.height() <= kMaxScribbleHeight) {
    _RKCIPTable_SetDoubleGestureFlag(table);
  }

  const bool nearTop =
      loop.centre.y < path.context->refY || (loop.centre.y < 0 && path.view().point(loop.startIndex).y < 0);
  // Near the top a full lap is enough. On the keys the loop must also have come back to its start
  // and be large enough.
  if (!ending.fullLap || !(nearTop || (loop.closed && loop.bigEnough))) return;
  const std::optional<LoopShape> shape = measureShape(loop);
  if (!shape) return;
  if (nearTop) {
    _RKCIPTable_SetDoubleGestureFlag(table);
  } else {
    recordLoop(table, loop, *shape, ending.penUp);
  }
}

void clearLoop(LoopDetector& loop) {
  loop.turns.clear();
  loop.samples.clear();
  loop.wraps = loop.secondary = 0;
}

// Returns whether the current reversal is still to be recorded, in this loop or as the start of the next.
bool followLoop(RKCTracePath& path, RKPoint at, Reversals reversals, bool penUp) {
  LoopDetector& loop = path.loop;
  if (!loop.closed) watchForClosure(loop, at);
  // Lifting the pen skips the test of the course, so the loop is judged as it stands.
  const Course course = penUp ? Course::Continues : judgeCourse(path, at, reversals);
  const bool addsTurn = course != Course::Breaks && reversals.primary != Reversal::None;
  // The reversal at hand counts before it is recorded: three turns and a fourth that fits make a
  // full lap.
  const bool fullLap = loop.wraps > 0 || loop.turns.size() + (addsTurn ? 1 : 0) >= kTurnsPerLap;
  const bool aboveTop = fullLap && loop.centre.y < path.context->refY && at.y < kClearlyAboveY;
  if (course == Course::Continues && !penUp && !aboveTop) return true;

  if (addsTurn) loop.lastIndex = path.view().last();
  judgeLoop(path, {fullLap, aboveTop, penUp});
  clearLoop(loop);
  // A reversal that broke the pattern was no part of the ended loop, so it may start the next one.
  // One that was counted here must not be used again.
  return !addsTurn;
}

void startLoop(LoopDetector& loop, RKPoint at, int sample) {
  loop.startIndex = sample;
  loop.sumX = loop.sumY = 0;
  loop.box = RKBox::around(at);
  loop.first = at;
  // No distance is below 0, so the sample after the first reversal cannot close the loop yet.
  loop.lastFirstDist = loop.meanRadius = 0;
  loop.closed = loop.bigEnough = false;
}

// The first laps settle the size.
void measureRadius(LoopDetector& loop) {
  const int count = static_cast<int>(loop.turns.size());
  if (count < kMinTurnsForRadius) return;
  int sum8 = kEighths;
  for (const LoopTurn& turn : loop.turns) sum8 += _RKPoint_distance8(loop.centre, turn.point);
  loop.meanRadius = sum8 / (kEighths * count);
  // A mean radius of 20 gives a limit of 45; one of 8 would give 18 and is raised to 24.
  loop.radiusLimit =
      std::max(static_cast<int>(static_cast<float>(loop.meanRadius) * kRadiusLimitFactor), kMinRadiusLimit);
  loop.bigEnough = loop.box.width() >= kMinLoopSide && loop.box.height() >= kMinLoopSide;
}

// Bounds the list of turns while the finger keeps circling. The old centre enters the sums four
// times, once for each turn kept, so that later averages stay consistent: a centre x of 30 gives a
// sum of 120, and a next reversal at 40 moves the centre to (160 + 2) / 5 = 32.
void keepLastLap(LoopDetector& loop) {
  std::copy(loop.turns.end() - kTurnsPerLap, loop.turns.end(), loop.turns.begin());
  loop.turns.truncate(kTurnsPerLap);
  ++loop.wraps;
  loop.secondary = 0;
  loop.sumX = int{kTurnsPerLap} * loop.centre.x;
  loop.sumY = int{kTurnsPerLap} * loop.centre.y;
}

void recordReversal(RKCTracePath& path, RKPoint at, Reversals reversals) {
  LoopDetector& loop = path.loop;
  // When the sample cannot be appended, the reversal is dropped before any turn or sum changes,
  // which keeps these in step.
  if (!_RKCIPTable_ListAppend(*path.context, loop.samples, at)) return;
  loop.lastIndex = path.view().last();
  if (loop.turns.empty()) startLoop(loop, at, loop.lastIndex);
  loop.box.widen(at);
  loop.turns.push({at, reversals.primary});
  if (reversals.secondary != Reversal::None) {
    loop.turns.push({at, reversals.secondary});
    ++loop.secondary;
  }

  const int count = static_cast<int>(loop.turns.size());
  // A sample that reverses along both axes adds two turns but enters the sums once, so the sums
  // are divided by samples, not by turns.
  const int places = count - loop.secondary;
  loop.sumX += at.x;
  loop.sumY += at.y;
  loop.centre = _RKPoint_make((loop.sumX + count / 2) / places, (loop.sumY + count / 2) / places);
  if (loop.wraps == 0) {
    if (places == 2) loop.earlyCentre = loop.centre;
    measureRadius(loop);
  }
  if (loop.turns.size() > 2 * kTurnsPerLap) keepLastLap(loop);
}

}  // namespace

Reversals _RKCTracePath_CountDirectionChanges(RawSample& newest, const RawSample& previous) {
  // A sample that does not move along an axis inherits the last step there, so a halt hides no
  // reversal: x steps of 3, 0 and -2 leave dx at 3, 3 and -2, and the third sample reports Left.
  newest.dx = newest.point.x != previous.point.x ? newest.point.x - previous.point.x : previous.dx;
  newest.dy = newest.point.y != previous.point.y ? newest.point.y - previous.point.y : previous.dy;
  // Until the trace has moved along both axes, there is no earlier direction to compare with on at
  // least one of them.
  if (previous.dx == 0 || previous.dy == 0) return {Reversal::None, Reversal::None};

  const Reversal alongX = reversalOf(previous.dx, newest.dx, Reversal::Right, Reversal::Left);
  const Reversal alongY = reversalOf(previous.dy, newest.dy, Reversal::Down, Reversal::Up);
  // Where both reverse, the axis along which the finger was already slower is taken to have done so first.
  const bool xFirst =
      alongY == Reversal::None || (alongX != Reversal::None && std::abs(previous.dx) <= std::abs(previous.dy));
  return xFirst ? Reversals{alongX, alongY} : Reversals{alongY, alongX};
}

void checkD2Sum2AvDoubleGesture(RKCTracePath& path, RKPoint at, Reversals reversals, bool penUp) {
  const bool recordable = path.loop.turns.empty() || followLoop(path, at, reversals, penUp);
  if (recordable && reversals.primary != Reversal::None) recordReversal(path, at, reversals);
}

}  // namespace zo

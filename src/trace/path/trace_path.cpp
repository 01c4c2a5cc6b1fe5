/*
 * Turns the raw points of one trace into evenly spaced samples and, along the way, into IPs. The
 * point after the pen-down marker resets all state; each later one is resampled, which feeds the
 * turn and pause detectors, and is then checked raw for reversals that may form a loop. Bends need
 * three steps on either side, so those detectors run three samples behind the newest. The point
 * after the pen-up marker goes the same way, and then the tail is completed, the speed measured,
 * the loops resolved and the pen-up IP entered last.
 */
#include "trace/path/trace_path.h"

#include <algorithm>

#include "base/record.h"
#include "trace/match/search_db.h"
#include "trace/path/ip_creation.h"
#include "trace/path/ip_insertion.h"
#include "trace/path/loop_ips.h"

namespace zo {
namespace {

constexpr uint32_t kStepLength = kStepUnits * kQ11;
constexpr int kLag = 3;                 // directions are measured over this many steps
constexpr int kMaxKeyboardWidths = 64;  // a longer trace is cut short

// The speed rises in a straight line from each of these to the next.
struct SpeedMark {
  uint32_t rate;
  uint32_t speed;
};
constexpr SpeedMark kSlow{5, 50};
constexpr SpeedMark kOrdinary{20, 100};
constexpr SpeedMark kFast{200, kMaxTraceSpeed};
constexpr uint32_t kRateTicks = 100;

int pointCount(const RKCTracePath& path) { return path.view().count(); }

void setDisplacement(RKCPathPoint& point, int dx, int dy) {
  point.dx = static_cast<int16_t>(dx);
  point.dy = static_cast<int16_t>(dy);
}

// From how the displacement changes at the point.
void setBend(RKCPathPoint& point, int ddx, int ddy) {
  point.ddx = static_cast<int16_t>(ddx);
  point.ddy = static_cast<int16_t>(ddy);
  // The squared length of the change. Over three steps of 5 units a displacement is 15 long, so a
  // right angle from (15, 0) to (0, 15) gives 225 + 225 = 450.
  point.bend = static_cast<uint32_t>(ddx * ddx + ddy * ddy);
}

// The trace leaves at the reference line but returns only at the keys' edge, so that it cannot flutter between the two.
void watchTopEdge(RKCTracePath& path) {
  RKCIPTable& table = *path.context->ipTable;
  const PathView view = path.view();
  const int y = view.point(view.last()).y;
  if (!path.aboveKeyboard && y < path.context->refY) {
    path.aboveKeyboard = true;
    // Samples between the keys' edge and the reference line were still taken as on the keyboard.
    // The Exit belongs to the last one with y of at least 0, or to sample 0 if there is none.
    int lastOnKeys = view.last() - 1;
    while (lastOnKeys > 0 && view.point(lastOnKeys).y < 0) --lastOnKeys;
    emitIP(table, IPType::Exit, lastOnKeys);
  } else if (path.aboveKeyboard && y >= 0) {
    path.aboveKeyboard = false;
    RKCIPData& latest = _RKCIPTable_GetIPOrDefault(table, table.count() - 1);
    // The return is recorded only while the Exit is still the latest IP, since its range is what
    // gets lengthened here.
    if (!latest.is(IPType::Exit)) return;
    latest.m_PathEnd = view.last();
    emitIP(table, IPType::Reentry, view.last());
  }
}

// The new sample's displacement from the one `lag` places back gives that one its bend.
bool _RKCTracePath_AppendPathPoint(RKCTracePath& path, RKPoint position, uint32_t time, int lag) {
  // The lag must not exceed the new sample's index, or the reference would lie before the path.
  // For sample 0 it is not used.
  const int index = pointCount(path);
  if (!_RKCIPTable_ListAppend(*path.context, path.points, {})) return false;
  RKCPathPoint& point = path.points.back();
  point.x = position.x;
  point.y = position.y;
  point.time = time;
  point.index = static_cast<uint16_t>(index);
  // A keyboard 200 units wide allows 200 / 5 * 64 = 2560 samples.
  if (pointCount(path) > path.context->scale.kbdWidth / kStepUnits * kMaxKeyboardWidths) path.tooLong = true;
  if (index == 0) return true;

  const RKCPathPoint& before = path.points[index - 1];
  // Lengths add up from the start, so the way between two samples is a plain subtraction.
  point.length = before.length + _RKPoint_distanceQ11(before.point(), position);
  RKCPathPoint& reference = path.points[index - lag];
  setDisplacement(point, point.x - reference.x, point.y - reference.y);
  // When sample 10 arrives with a lag of 3, sample 7 gets the way from 7 to 10 minus the way from
  // 4 to 7.
  setBend(reference, point.dx - reference.dx, point.dy - reference.dy);
  path.box.widen(position);
  watchTopEdge(path);
  return true;
}

bool addSample(RKCTracePath& path, RKPoint position, uint32_t time) {
  const int index = pointCount(path);
  const bool hasLag = index > kLag;
  if (!_RKCTracePath_AppendPathPoint(path, position, time, hasLag ? kLag : 1)) return false;
  if (hasLag) {
    _RKCTracePath_DetectTurnIP(path, index - kLag);
    _RKCTracePath_DetectPauseIP(path, path.timeRing._RKCTracePath_RotateTimeRing(time), index - kLag);
  } else {
    // With the time pushed at the start, these make four before the first rotation, so that sample
    // 4 can have the times of samples 0 to 2 read for sample 1.
    path.timeRing._RKCTracePath_PushTimeRing(time);
    RKCPathPoint& point = path.points.back();
    // One step is tripled to compare with displacements over three. The bends set meanwhile from
    // single steps are replaced for samples 1 to 3 once samples 4 to 6 arrive.
    setDisplacement(point, kLag * point.dx, kLag * point.dy);
  }
  return true;
}

// Drops a sample on the way to `newest` wherever another step is full.
void resample(RKCTracePath& path, const RawSample& newest) {
  const RawSample& previous = path.previous;
  const int64_t distance = _RKPoint_distanceQ11(previous.point, newest.point);
  // What is left over from earlier points counts toward the next step, so the spacing does not
  // depend on how densely the raw points come.
  path.accumulated += static_cast<uint32_t>(distance);
  while (distance > 0 && path.accumulated >= kStepLength) {
    path.accumulated -= kStepLength;
    // After the subtraction, `accumulated` is the way from the new sample on to `newest`, so
    // positions and times are found by going back from there. With 3 units left over and a move
    // from x = 100 to 112, the samples fall 10, 5 and 0 units short of the end: at 102, 107 and
    // 112.
    const auto stillAhead = [&](int64_t delta) { return (path.accumulated * delta + distance / 2) / distance; };
    const RKPoint position{static_cast<int16_t>(newest.point.x - stillAhead(newest.point.x - previous.point.x)),
                           static_cast<int16_t>(newest.point.y - stillAhead(newest.point.y - previous.point.y))};
    const auto time = static_cast<uint32_t>(newest.time - stillAhead(newest.time - previous.time));
    if (!addSample(path, position, time)) return;
  }
}

// The last samples have too few successors for a bend, so the way to the very last is stretched to a full lag.
void estimateTailBends(RKCTracePath& path) {
  const int last = path.view().last();
  if (last < kLag) return;
  const RKPoint end = path.points.back().point();
  for (int steps = kLag - 1; steps > 0; --steps) {
    RKCPathPoint& point = path.points[last - steps];
    // For the sample two steps from the end, 10 units of remaining way count as 10 * 3 / 2 = 15.
    setBend(point, kLag * (end.x - point.x) / steps - point.dx, kLag * (end.y - point.y) / steps - point.dy);
    _RKCTracePath_DetectTurnIP(path, last - steps);
  }
}

// `previous` is replaced last, as both the resampling and the reversal check measure from it.
// `newest` is a copy that receives its step on the way, which the next call then finds in
// `previous`. A reversal shows only one point later, hence its place is the previous point.
void _RKCTracePath_ProcessSample(RKCTracePath& path, RawSample newest) {
  resample(path, newest);
  if (path.penUpPending) estimateTailBends(path);
  const Reversals reversals = _RKCTracePath_CountDirectionChanges(newest, path.previous);
  checkD2Sum2AvDoubleGesture(path, path.previous.point, reversals, path.penUpPending);
  path.previous = newest;
}

void measureSpeed(RKCTracePath& path) {
  const PathView view = path.view();
  int& length = path.context->ipTable->m_TraceLength;
  length = (view.length8(0, view.last()) + kEighths / 2) / kEighths;
  const uint32_t activeTime = view.time(view.last()) - view.time(0) - path.pause.pausedTime;
  // Without active time there is no rate, and the trace counts as ordinary. Otherwise 300 units in
  // 1500 active ticks make a rate of 20, which is also a speed of 100.
  path.speed = activeTime == 0 ? kOrdinary.speed
                               : _RKCTracePath_ComputeSpeed(static_cast<uint16_t>(length * kRateTicks / activeTime));
}

// Lets the pause detector catch up, and gives the last samples their final bends from single steps.
void finishTail(RKCTracePath& path) {
  const int count = pointCount(path);
  if (count <= kLag) return;
  const uint32_t endTime = path.points.back().time;
  for (int index = count - kLag; index < count; ++index) {
    // No more samples will come, so the end time is pushed in their place.
    _RKCTracePath_DetectPauseIP(path, path.timeRing._RKCTracePath_RotateTimeRing(endTime), index);
    const RKCPathPoint& before = path.points[index - 1];
    RKCPathPoint& point = path.points[index];
    setDisplacement(point, kLag * (point.x - before.x), kLag * (point.y - before.y));
    // Going forward matters: from the second round on, the sample before already has its
    // displacement from a single step.
    setBend(point, point.dx - before.dx, point.dy - before.dy);
  }
}

void startTrace(RKCTracePath& path, const RawSample& first) {
  path.penDownPending = path.penUpPending = path.aboveKeyboard = path.tooLong = false;
  path.traceActive = true;
  path.previous = first;
  path.accumulated = 0;
  path.box = RKBox::around(first.point);
  path.points.clear();
  clearRecord(path.timeRing);
  clearRecord(path.turn);
  clearRecord(path.pause);
  clearRecord(path.loop);
  // The table is emptied before the pen-down enters it as the first IP.
  _RKCIPTable_Reset(*path.context->ipTable);

  path.timeRing._RKCTracePath_PushTimeRing(first.time);
  _RKCTracePath_AppendPathPoint(path, first.point, first.time, /*lag=*/0);
  emitIP(*path.context->ipTable, IPType::PenDown, 0);
}

void endTrace(RKCTracePath& path, const RawSample& last) {
  RKCIPTable& table = *path.context->ipTable;
  path.penUpPending = path.traceActive = false;
  // Appended directly rather than through addSample, because the pen seldom lifts on a full step;
  // this last gap may be shorter than the others. If there is no room, the trace gets no pen-up
  // IP.
  if (!_RKCTracePath_AppendPathPoint(path, last.point, last.time, /*lag=*/1)) return;
  measureSpeed(path);
  finishOpenTurn(path);
  finishTail(path);

  // Creating the pen-up finds the last crossings, which the loops must know of; it enters after their IPs.
  RKCIPData& penUp = _RKCIPTable_Rebuild(table, IPType::PenUp, path.view().last());
  penUp.m_Box = path.box;
  resolveLoops(table);
  _RKCIPTable_InsertIP(table, penUp);
}

}  // namespace

void _RKCTracePath_AddPoint(RKCTracePath& path, uint32_t time, RKPoint point, bool isMarker) {
  const RawSample sample{point, time, 0, 0};
  // Coordinates alone do not make a marker, so an ordinary point at (0, 0) is taken as a point. A
  // pending pen-down goes first and starts afresh even if a trace is still active.
  if (isMarker && point == kPenDownMarker) {
    path.penDownPending = true;
  } else if (isMarker && point == kPenUpMarker) {
    path.penUpPending = true;
  } else if (path.penDownPending) {
    startTrace(path, sample);
  } else if (path.traceActive && (!path.tooLong || path.penUpPending)) {
    _RKCTracePath_ProcessSample(path, sample);
    if (path.penUpPending) endTrace(path, sample);
  }
}

void _RKCTracePath_HandOverZ1(RKCTracePath& path) {
  RKCSearchDB& searchDB = *path.context->searchDB;
  // The search DB gets a pointer into this path, so the samples of the next trace will overwrite
  // what it reads.
  searchDB.z1Points = path.points.data();
  searchDB.z1Count = pointCount(path);
  path.points.clear();
}

uint32_t _RKCTracePath_ComputeSpeed(uint16_t rate) {
  // Clamping keeps the unsigned subtraction below from wrapping and holds the speed between 50 and
  // 175. A rate of 10 gives 50 + 50 * 5 / 15 = 66, and a rate of 110 gives 100 + 75 * 90 / 180 =
  // 137, both rounded down.
  const uint32_t clamped = std::clamp<uint32_t>(rate, kSlow.rate, kFast.rate);
  const SpeedMark& from = clamped < kOrdinary.rate ? kSlow : kOrdinary;
  const SpeedMark& to = clamped < kOrdinary.rate ? kOrdinary : kFast;
  return from.speed + (to.speed - from.speed) * (clamped - from.rate) / (to.rate - from.rate);
}

}  // namespace zo

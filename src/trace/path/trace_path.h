// The first stage of gesture matching. It resamples the points of one trace to even steps, measures how the path
// bends, and has the detectors report its inflection points to the IP table as it goes.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed_list.h"
#include "trace/context.h"
#include "trace/path/loop_detector.h"
#include "trace/path/path_view.h"
#include "trace/path/peak_detectors.h"

namespace zo {

inline constexpr size_t kMaxPathPoints = 3072;
inline constexpr int kStepUnits = 5;  // from one sample to the next
inline constexpr uint32_t kMaxTraceSpeed = 175;

// Each marker announces that the next point is the trace's first, or its last.
inline constexpr RKPoint kPenDownMarker{0, 0};
inline constexpr RKPoint kPenUpMarker{1, 1};

// The times of the latest samples. The pause detector reads them three samples behind the newest.
class TimeRing {
 public:
  void _RKCTracePath_PushTimeRing(uint32_t time) { times_[written_++ % kSize] = time; }

  // Moves on by one sample.
  StepTimes _RKCTracePath_RotateTimeRing(uint32_t time) {
    const StepTimes times{at(oldest_ + 2) - at(oldest_), at(oldest_ + 1) - at(oldest_)};
    ++oldest_;
    _RKCTracePath_PushTimeRing(time);
    return times;
  }

 private:
  static constexpr uint32_t kSize = 8;

  uint32_t at(uint32_t index) const { return times_[index % kSize]; }

  std::array<uint32_t, kSize> times_;
  uint32_t written_;
  uint32_t oldest_;
};

struct RKCTracePath {
  RKCTraceContext* context;
  bool penDownPending;
  bool penUpPending;
  bool traceActive;
  bool aboveKeyboard;  // between an Exit and the way back onto the keys
  bool tooLong;        // further points are dropped, except the last

  RawSample previous;
  uint32_t accumulated;  // the way walked since the last sample, in Q11
  TimeRing timeRing;
  RKBox box;
  uint32_t speed;  // 50 to 175, with 100 for an ordinary pace; known at pen-up

  TurnDetector turn;
  PauseDetector pause;
  LoopDetector loop;

  FixedList<RKCPathPoint, kMaxPathPoints> points;

  PathView view() const { return {points.data(), static_cast<int>(points.size())}; }
};

// Takes one point or marker. A trace that outgrows the path is abandoned.
void _RKCTracePath_AddPoint(RKCTracePath& path, uint32_t time, RKPoint point, bool isMarker);

// Lets the search DB read the samples where they lie, and empties the path.
void _RKCTracePath_HandOverZ1(RKCTracePath& path);

// The speed for a rate in units per 100 ticks.
uint32_t _RKCTracePath_ComputeSpeed(uint16_t rate);

}  // namespace zo

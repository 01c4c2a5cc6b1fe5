// Everything here is in screen units and in double precision: the sums of squares outgrow a float.
#include "keyboard/trace/line_runs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "keyboard/coordinates.h"

namespace zo::keypath {
namespace {

constexpr double kFitTolerance = 0.7f;  // how far a sample may lie from the line of its run
constexpr double kSnapDistance = kFitTolerance * 1.1f;
constexpr size_t kMinSamplesToFit = 3;

struct Sample {
  double x;
  double y;
  uint32_t time;
};

Sample sampleAt(const HostTrace& host, size_t index) {
  const LUMTracePoint_s& sample = host.samples[index];
  return {static_cast<double>(sample.x), static_cast<double>(sample.y), host.times ? host.times[index] : 0};
}

Vec narrowed(const Sample& sample) { return {static_cast<float>(sample.x), static_cast<float>(sample.y)}; }

double squaredDistance(const Sample& a, const Sample& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The keyboard's rectangle on the screen.
class KeyboardArea {
 public:
  KeyboardArea(Axis x, Axis y)
      : left_(x.offset), top_(y.offset), right_(left_ + x.shownSize() - 1), bottom_(top_ + y.shownSize() - 1) {}

  bool contains(const Sample& sample) const {
    return left_ <= sample.x && sample.x <= right_ && top_ <= sample.y && sample.y <= bottom_;
  }
  Sample clamp(const Sample& sample) const {
    return {std::clamp(sample.x, left_, right_), std::clamp(sample.y, top_, bottom_), sample.time};
  }

 private:
  double left_;
  double top_;
  double right_;
  double bottom_;
};

struct Line {
  double slope;
  double intercept;

  bool passesNear(const Sample& sample) const {
    return std::fabs(slope * sample.x - sample.y + intercept) / _LUM_SqrtDouble(slope * slope + 1) <= kFitTolerance;
  }
  Sample project(const Sample& sample) const {
    const double x = (sample.x + slope * (sample.y - intercept)) / (slope * slope + 1);
    return {x, slope * x + intercept, sample.time};
  }
};

// A least-squares fit that grows sample by sample.
class LineFit {
 public:
  void add(const Sample& sample) {
    count_ += 1;
    sumX_ += sample.x;
    sumY_ += sample.y;
    sumXY_ += sample.x * sample.y;
    sumXX_ += sample.x * sample.x;
  }

  // None when all samples share one x.
  std::optional<Line> line() const {
    const double determinant = count_ * sumXX_ - sumX_ * sumX_;
    if (determinant == 0) return std::nullopt;
    return Line{(count_ * sumXY_ - sumX_ * sumY_) / determinant, (sumY_ * sumXX_ - sumX_ * sumXY_) / determinant};
  }

 private:
  double count_ = 0;
  double sumX_ = 0;
  double sumY_ = 0;
  double sumXY_ = 0;
  double sumXX_ = 0;
};

struct Run {
  size_t last;  // the index of its last sample
  LineFit fit;
};

bool fitsSamples(const Line& line, const HostTrace& host, size_t first, size_t last) {
  for (size_t index = first; index <= last; ++index) {
    if (!line.passesNear(sampleAt(host, index))) return false;
  }
  return true;
}

// The run that leads away from `start` through the samples from `first` on. It ends where the finger turns back,
// jumps or bends, and at the keyboard's edge: with the last sample inside on the way out, the first on the way in.
Run longestRun(const HostTrace& host, const KeyboardArea& keyboard, const Sample& start, size_t first) {
  LineFit fit;
  if (first != 0) fit.add(start);
  Run run{first, fit};
  const bool startedInside = keyboard.contains(sampleAt(host, first));
  double farthest = 0;

  for (size_t index = first; index < host.samples.size(); ++index) {
    const Sample sample = sampleAt(host, index);
    const double reach = squaredDistance(start, sample);
    if (reach < farthest) break;
    farthest = reach;
    if (index > first && squaredDistance(sampleAt(host, index - 1), sample) > reach) break;
    if (startedInside && !keyboard.contains(sample)) break;

    fit.add(sample);
    if (const std::optional<Line> line = fit.line(); line && index > first) {
      if (!line->passesNear(start)) continue;  // later samples may swing the line back
      if (!fitsSamples(*line, host, first, index)) break;
    }
    run = {index, fit};
    if (!startedInside && keyboard.contains(sample)) break;
  }
  return run;
}

// Takes the pixel noise out of a run's end, without pushing it off the keyboard.
Vec snapToLine(const Sample& end, const std::optional<Line>& line, const KeyboardArea& keyboard) {
  if (!line || line->slope == 0) return narrowed(end);
  const Sample projected = line->project(end);
  const Sample snapped = squaredDistance(end, projected) < kSnapDistance * kSnapDistance ? projected : end;
  return narrowed(keyboard.contains(end) ? keyboard.clamp(snapped) : snapped);
}

// Returns the index of the first sample after the run.
size_t appendRun(KdbTraceBuffer& trace, const HostTrace& host, const KeyboardArea& keyboard, size_t first) {
  Point* const joint = first == 0 ? nullptr : &trace.points().back();
  const Sample start = joint ? Sample{joint->fX, joint->fY, joint->dwTime} : sampleAt(host, 0);
  const Run run = longestRun(host, keyboard, start, first);
  const std::optional<Line> line = run.fit.line();

  const Vec snappedStart = snapToLine(start, line, keyboard);
  if (!joint && run.last > 0) {
    appendPoint(trace, snappedStart, start.time);
  } else if (joint && trace.dwCount > 1) {
    moveTo(*joint, midpoint(placeOf(*joint), snappedStart));  // it belongs to both runs
  }
  const Sample end = sampleAt(host, run.last);
  appendPoint(trace, snapToLine(end, line, keyboard), end.time);
  return run.last + 1;
}

}  // namespace

void reduceToLineRuns(LUMKDBInfo& kdb, const HostTrace& host) {
  const KeyboardArea keyboard{xAxis(kdb), yAxis(kdb)};
  const size_t count = host.samples.size();
  KdbTraceBuffer& trace = kdb.sTrace;
  trace.dwCount = 0;

  for (size_t next = 0; next < count && !isFull(trace);) {
    if (count >= kMinSamplesToFit && next + 1 < count) {
      next = appendRun(trace, host, keyboard, next);
    } else {
      const Sample sample = sampleAt(host, next++);
      appendPoint(trace, narrowed(sample), sample.time);
    }
  }
}

}  // namespace zo::keypath

// The turn angles slide through three windows, and a point is judged when it is in the middle of them:
//
//     new entries -> | ahead: 17 | around: 9 | behind: 17 | -> dropped
//
// A long segment is followed by straight fillers, so that the windows span a length of path, not a number of points.
#include "keyboard/trace/corner_detector.h"

#include <algorithm>

namespace zo::keypath {
namespace {

constexpr size_t kSideSize = 17;
constexpr size_t kMiddleSize = 9;
constexpr float kSideWeight = 0.25f;
constexpr float kFillersPerKey = 10;
constexpr float kFillerTrigger = 1.5f;  // in filler steps

// After so many fillers the windows hold nothing else, and further ones change nothing.
constexpr size_t kMaxFillers = 2 * kSideSize + kMiddleSize;

struct Entry {
  Point* point = nullptr;  // null for a filler
  float angle = 0;
  bool isEnd = false;
};

template <size_t Size>
class Ring {
 public:
  // Takes the entry in and gives the oldest one up.
  Entry exchange(const Entry& entering) {
    const Entry leaving = entries_[oldest_];
    entries_[oldest_] = entering;
    oldest_ = (oldest_ + 1) % Size;
    sum_ = sum_ - leaving.angle + entering.angle;
    pointCount_ += (entering.point != nullptr) - (leaving.point != nullptr);
    return leaving;
  }

  float meanTurn() const { return _LUM_Fabs(sum_ / Size); }
  bool holdsPoints() const { return pointCount_ != 0; }
  const Entry& centre() const { return entries_[(oldest_ + Size / 2) % Size]; }

 private:
  std::array<Entry, Size> entries_;
  size_t oldest_ = 0;
  float sum_ = 0;
  int pointCount_ = 0;
};

class CornerWindow {
 public:
  void push(const Entry& entry) {
    behind_.exchange(around_.exchange(ahead_.exchange(entry)));
    const float excess = std::max(0.0f, around_.meanTurn() - kSideWeight * (ahead_.meanTurn() + behind_.meanTurn()));
    const float score = excess * excess;

    const bool inCorner = score >= kCornerThreshold;
    if (inCorner && !inCorner_) group_ = group_ == UINT8_MAX ? 1 : group_ + 1;
    inCorner_ = inCorner;
    if (around_.centre().point) judge(around_.centre(), score);
  }

  // Judges the points that are still waiting, and starts afresh with the next group numbers.
  void flush() {
    while (ahead_.holdsPoints() || around_.holdsPoints()) push({});
    ahead_ = behind_ = {};
    around_ = {};
    inCorner_ = false;
  }

 private:
  void judge(const Entry& entry, float score) const {
    Point& point = *entry.point;
    point.fCornerScore = score;
    point.bCornerGroup = inCorner_ && !entry.isEnd ? group_ : 0;
    if (!entry.isEnd) point.dwWeight = inCorner_ ? point.dwWeight + kAnchorWeight : 0;
  }

  Ring<kSideSize> ahead_;
  Ring<kMiddleSize> around_;
  Ring<kSideSize> behind_;
  bool inCorner_ = false;
  uint8_t group_ = 1;
};

}  // namespace

void _LUMKDB_DetectCorners(const LUMKDBInfo& kdb, Points points) {
  const float fillerStep = _LUMKDB_ScreenKeyUnit(kdb, kFillersPerKey);
  CornerWindow window;
  for (Point& point : points) {
    if (isOffPage(point)) {
      window.flush();
      point.dwWeight = 0;
      continue;
    }
    window.push({&point, point.fTurnAngle, &point == &points.front() || &point == &points.back()});
    float rest = point.fSegmentLength;
    for (size_t fillers = 0; fillers < kMaxFillers && rest > kFillerTrigger * fillerStep; ++fillers) {
      window.push({});
      rest -= fillerStep;
    }
  }
  window.flush();
}

}  // namespace zo::keypath

// A window on the samples of a trace, whether it is still being drawn or finished. Any index may be asked for.
#pragma once

#include <algorithm>
#include <cstdint>

#include "trace/geometry.h"

namespace zo {

class PathView {
 public:
  constexpr PathView(const RKCPathPoint* points, int count) : points_{points}, count_{count} {}

  constexpr int count() const { return count_; }
  constexpr int last() const { return count_ - 1; }

  // Beyond the ends these give null, (0, 0) and 0.
  constexpr const RKCPathPoint* find(int index) const { return holds(index) ? points_ + index : nullptr; }
  constexpr RKPoint point(int index) const { return holds(index) ? points_[index].point() : RKPoint{0, 0}; }
  constexpr uint32_t time(int index) const { return holds(index) ? points_[index].time : 0; }
  constexpr uint32_t bend(int index) const { return holds(index) ? points_[index].bend : 0; }

  // The length along the path between two samples, in either order. Indices stop at the ends.
  constexpr uint32_t lengthQ11(int a, int b) const {
    if (count_ == 0) return 0;
    const auto lengthAt = [this](int index) { return points_[std::clamp(index, 0, last())].length; };
    return lengthAt(std::max(a, b)) - lengthAt(std::min(a, b));
  }

  // Rounded, and held in 16 bits.
  constexpr int length(int a, int b) const { return static_cast<uint16_t>((lengthQ11(a, b) + kQ11 / 2) / kQ11); }
  constexpr int length8(int a, int b) const {
    return static_cast<uint16_t>((lengthQ11(a, b) + kQ11PerEighth / 2) / kQ11PerEighth);
  }

  // The straight distance between two samples.
  int chord8(int a, int b) const { return _RKPoint_distance8(point(a), point(b)); }

 private:
  constexpr bool holds(int index) const { return index >= 0 && index < count_; }

  const RKCPathPoint* points_;
  int count_;
};

}  // namespace zo

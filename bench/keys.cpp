/*
 * Reads the letter keys' boxes from the keyboard's configuration and turns words into taps around
 * the keys' centres. The generator starts from its default seed and moves on with each tap, so the
 * same calls in the same order give the same taps at every run.
 */
#include "keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "ldb_compiler/files.h"

namespace zo::bench {

Keys::Keys() {
  for (writer::TextFile file{ZO_ASSETS "/kdb_0109.cfg"}; file.nextLine();) {
    Box box{};
    unsigned letter = 0;
    // A line is kept if all five values are read; the one skipped by %*d is not counted.
    if (std::sscanf(std::string{file.line()}.c_str(), "Key,%*d,0,%lf,%lf,%lf,%lf,1,%x", &box.left, &box.top, &box.right,
                    &box.bottom, &letter) == 5) {
      keys_[static_cast<LUMSYMB>(letter)] = box;
    }
  }
}

Points Keys::tapsOf(SymbView word, double scatter) {
  Points taps;
  for (const LUMSYMB letter : word) {
    const auto key = keys_.find(letter);
    // A symbol without a key gives no tap, so there can be fewer taps than symbols.
    if (key == keys_.end()) continue;
    const Box& box = key->second;
    // A key from 0 to 107 is 108 wide with its centre at 53.5; a scatter of 0.25 makes the
    // standard deviation 27.
    const double x = (box.left + box.right) / 2 + gaussian() * scatter * box.width();
    const double y = (box.top + box.bottom) / 2 + gaussian() * scatter * box.height();
    taps.push_back(nearestOnLetters(x, y));
  }
  return taps;
}

// By the Box-Muller method, because std::normal_distribution differs from one standard library to the next.
double Keys::gaussian() {
  // Adding 1 gives a range from 1/2^32 to 1, which keeps zero out of the logarithm.
  const auto uniform = [&] { return (static_cast<double>(random_()) + 1) / (double{std::mt19937::max()} + 1); };
  const double radius = std::sqrt(-2 * std::log(uniform()));
  return radius * std::cos(2 * std::numbers::pi * uniform());
}

LUMTracePoint_s Keys::nearestOnLetters(double x, double y) const {
  LUMTracePoint_s nearest{};
  double least = HUGE_VAL;
  for (const auto& [letter, box] : keys_) {
    const double onKeyX = std::clamp(x, box.left, box.right);
    const double onKeyY = std::clamp(y, box.top, box.bottom);
    // A point inside a key has distance 0 and stays where it is, apart from rounding.
    if (const double distance = std::hypot(x - onKeyX, y - onKeyY); distance < least) {
      least = distance;
      nearest = {static_cast<uint32_t>(std::lround(onKeyX)), static_cast<uint32_t>(std::lround(onKeyY))};
    }
  }
  return nearest;
}

}  // namespace zo::bench

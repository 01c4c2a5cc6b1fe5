// The letter keys of the application's QWERTY keyboard, and where a finger comes down on them.
#pragma once

#include <map>
#include <random>
#include <vector>

#include "zo/facade.h"

namespace zo::bench {

using Points = std::vector<LUMTracePoint_s>;

class Keys {
 public:
  Keys();

  double keyWidth() const { return keys_.at(u'q').width(); }
  double keyHeight() const { return keys_.at(u'q').height(); }

  // One tap for each letter, off its key's centre by a Gaussian of `scatter` times the key's width and height. A tap
  // that misses the letters goes to the nearest point on them, since other keys are not the engine's business.
  Points tapsOf(SymbView word, double scatter);

 private:
  struct Box {
    double left, top, right, bottom;  // inclusive

    double width() const { return right - left + 1; }
    double height() const { return bottom - top + 1; }
  };

  double gaussian();
  LUMTracePoint_s nearestOnLetters(double x, double y) const;

  std::map<LUMSYMB, Box> keys_;
  std::mt19937 random_;
};

}  // namespace zo::bench

// The two ways in which a database gives a probability: by a word's rank, and as a logarithm.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/math.h"
#include "lum/candidate.h"

namespace zo {

// Words are listed by falling frequency.
inline float rankProbability(uint32_t wordIndex) { return kCertainty / static_cast<float>(uint64_t{wordIndex} + 1); }

inline float exponential(float x) { return _LUM_Pow(2.7182817f, x); }

// e^x for some of the x that came up lately. `slot` says where one is kept, and it is given again only for the very
// same x, so that it is the float that `exponential` gives. A power of 0 is kept as none, which leaves all zeros empty.
template <size_t kSlots>
class RecentExponentials {
 public:
  float of(float x, uint32_t slot) {
    Known& known = known_[slot % kSlots];
    if (known.power == 0.0f || !(known.x == x)) known = {x, exponential(x)};
    return known.power;
  }

 private:
  struct Known {
    float x;
    float power;
  };
  std::array<Known, kSlots> known_{};
};

// The scales of a damaged model can overflow, and the list could not rank the result.
inline float finiteOrZero(float probability) { return __builtin_isfinite(probability) ? probability : 0.0f; }

}  // namespace zo

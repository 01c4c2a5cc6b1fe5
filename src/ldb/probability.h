// The two ways in which a database gives a probability: by a word's rank, and as a logarithm.
#pragma once

#include <cstdint>

#include "base/math.h"
#include "lum/candidate.h"

namespace zo {

// Words are listed by falling frequency.
inline float rankProbability(uint32_t wordIndex) { return kCertainty / static_cast<float>(uint64_t{wordIndex} + 1); }

inline float exponential(float x) { return _LUM_Pow(2.7182817f, x); }

// The scales of a damaged model can overflow, and the list could not rank the result.
inline float finiteOrZero(float probability) { return __builtin_isfinite(probability) ? probability : 0.0f; }

}  // namespace zo

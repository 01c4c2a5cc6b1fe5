// Logarithms as small integers: stored = offset + scale x logarithm.
#pragma once

#include <algorithm>
#include <cmath>

#include "ldb_writer/image_builder.h"

namespace zo::writer {

// In eight bits: steps of 8 %, down to a probability of 6e-10.
inline constexpr double kStepsPerLog = 12;

inline constexpr uint8_t kDecimalDigits = 4;
inline constexpr size_t kDecimalUnit = 10000;

struct Quantizer {
  double scale;
  double offset;

  uint32_t operator()(float logarithm, size_t bits) const {
    const double highest = std::ldexp(1.0, static_cast<int>(bits)) - 1;
    return static_cast<uint32_t>(std::clamp(std::round(offset + scale * logarithm), 0.0, highest));
  }
};

// Writes a number that is not negative as  | sign:1 | whole:2 | fraction:2 |  and returns what the reader will see.
inline double writeDecimal(ImageBuilder& image, double value) {
  const auto units = static_cast<size_t>(std::round(value * kDecimalUnit));
  image.u8(0);
  image.be16(units / kDecimalUnit);
  image.be16(units % kDecimalUnit);
  return static_cast<double>(units) / kDecimalUnit;
}

}  // namespace zo::writer

// Conversions that stop at the ends of the target type. An out-of-range float-to-integer cast is undefined, and
// x86 and ARM do give different answers, so every cast that can leave its range comes through here.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace zo {

// Truncates toward zero. NaN gives 0.
template <std::integral To, std::floating_point From>
constexpr To saturate(From value) {
  using Limits = std::numeric_limits<To>;
  if (value >= static_cast<From>(Limits::max())) return Limits::max();
  if (value > static_cast<From>(Limits::min())) return static_cast<To>(value);
  return value < 0 ? Limits::min() : To{0};
}

template <std::integral To, std::integral From>
constexpr To saturate(From value) {
  using Limits = std::numeric_limits<To>;
  if (std::cmp_greater(value, Limits::max())) return Limits::max();
  if (std::cmp_less(value, Limits::min())) return Limits::min();
  return static_cast<To>(value);
}

// Rounds a coordinate or a distance, a half going up.
constexpr uint32_t nearestUnit(float value) { return saturate<uint32_t>(value + 0.5); }

}  // namespace zo

// How a host makes sure that it was compiled like the engine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zo {

inline constexpr uint32_t kSizeCheckRefused = 0xFFFFFFFF;

// Gathers a bit for each size that the caller has wrong, and puts the size right.
class SizeCheck {
 public:
  explicit SizeCheck(unsigned firstBit) : bit_{1U << firstBit} {}

  template <typename T>
  void expect(T* callersSize, size_t ours) {
    if (*callersSize != ours) mismatches_ |= bit_;
    *callersSize = static_cast<T>(ours);
    bit_ <<= 1;
  }

  uint32_t mismatches() const { return mismatches_; }

 private:
  uint32_t bit_;
  uint32_t mismatches_ = 0;
};

}  // namespace zo

// What every <name>_fuzzer.cpp defines. libFuzzer drives it in the fuzz build; the ordinary build replays its seeds
// and the saved inputs in findings/<name>/.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace zo::test {}

namespace zo::fuzz {

using namespace test;  // the fixtures of support/

using Input = std::vector<uint8_t>;

// Valid inputs, made by our own code, from which fuzzing starts.
std::vector<Input> seeds();

// Must give the same result for the same input, whatever ran before.
void run(std::span<const uint8_t> input);

// A promise that has to hold for any input.
inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

// Deals an input out as arguments. Once it is used up, everything reads as zero.
class Dealer {
 public:
  explicit Dealer(std::span<const uint8_t> input) : rest_{input} {}

  bool empty() const { return rest_.empty(); }
  std::span<const uint8_t> rest() const { return rest_; }

  std::span<const uint8_t> bytes(size_t count) {
    const auto taken = rest_.first(count < rest_.size() ? count : rest_.size());
    rest_ = rest_.subspan(taken.size());
    return taken;
  }
  uint8_t u8() { return empty() ? 0 : bytes(1)[0]; }
  uint16_t u16() {
    const uint8_t high = u8();
    return static_cast<uint16_t>(high << 8 | u8());
  }
  uint32_t u32() {
    const uint32_t high = u16();
    return high << 16 | u16();
  }

 private:
  std::span<const uint8_t> rest_;
};

}  // namespace zo::fuzz

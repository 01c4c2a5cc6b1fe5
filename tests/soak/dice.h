// Chance that falls alike on every target: the generator is fixed by the standard, its distributions are not.
// Never roll twice among the arguments of one call, since compilers differ in which comes first.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>

namespace zo::soak {

class Dice {
 public:
  explicit Dice(uint32_t seed) : generator_{seed} {}

  int32_t below(size_t bound) { return static_cast<int32_t>(generator_() % bound); }
  bool oneIn(size_t chances) { return below(chances) == 0; }
  const auto& among(const auto& choices) { return choices[below(std::size(choices))]; }

  // Each doubling of the rank is about as likely as the one before, as with the words of a language.
  int32_t rankBelow(size_t bound) {
    size_t limit = bound;
    for (int halvings = below(12); halvings > 0 && limit > 1; --halvings) limit /= 2;
    return below(limit);
  }

  // Bell-shaped, and less than `reach` to either side of 0.
  int32_t scatter(size_t reach) {
    const int32_t forward = below(reach);
    return forward - below(reach);
  }

 private:
  std::mt19937 generator_;
};

}  // namespace zo::soak

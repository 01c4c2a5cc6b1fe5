// The matchers are written once and see keys and letters only through a probe: the list's own reads the input's match
// table, the language database's reads its masks. Keys count from the start of the span.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>

#include "core/match_table.h"
#include "lum/search.h"

namespace zo {

template <typename P>
concept Probe = requires(const P& probe, int key, int letter) {
  { probe.word() } -> std::same_as<SymbView>;
  { probe.match(key, letter) } -> std::same_as<SymbMatch>;  // weight 0 when the key does not accept the letter
  { probe.isFree(letter) } -> std::same_as<bool>;
  { probe.kind(key) } -> std::same_as<MatchMode>;
};

// A key score multiplies the weights of this many keys at most, which keeps it within the range of a float.
inline constexpr int kMaxScoredKeys = 15;
// The weight of a key that neither raises nor lowers the score.
inline constexpr float kNeutralWeight = 10.0f;

// What the product of the weights of so many keys is divided by.
inline float keyNorm(size_t keys) {
  static constexpr std::array<float, kMaxScoredKeys + 1> kPowers = {
      1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f, 1e11f, 1e12f, 1e13f, 1e14f, 1e15f};
  return keys < kPowers.size() ? kPowers[keys] : kPowers.back();
}

}  // namespace zo

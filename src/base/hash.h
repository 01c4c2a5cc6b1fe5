// The engine's one hash. Stored files and database images hold its values, so it can never change.
#pragma once

#include <string_view>

#include "base/byte_view.h"
#include "lum/types.h"

namespace zo {

constexpr uint32_t kHashFactor = 65599U;

constexpr uint32_t hashStep(uint32_t hash, uint32_t value) { return value + kHashFactor * hash; }

// Each of these can go on from an earlier `hash`.
constexpr uint32_t _LUM_HashSymbs(SymbView symbs, uint32_t hash = 0) {
  // Four steps at a time, multiplied out: arithmetic modulo 2^32 makes this the same value with a shorter chain.
  constexpr uint32_t kFactor2 = kHashFactor * kHashFactor;
  constexpr uint32_t kFactor3 = kFactor2 * kHashFactor;
  constexpr uint32_t kFactor4 = kFactor3 * kHashFactor;
  const LUMSYMB* symb = symbs.data();
  for (size_t quads = symbs.size() / 4; quads != 0; --quads, symb += 4) {
    hash = kFactor4 * hash + kFactor3 * symb[0] + kFactor2 * symb[1] + kHashFactor * symb[2] + symb[3];
  }
  for (size_t rest = symbs.size() % 4; rest != 0; --rest, ++symb) hash = hashStep(hash, *symb);
  return hash;
}

constexpr uint32_t _LUM_HashBytes(ByteView bytes, uint32_t hash = 0) {
  for (const uint8_t byte : bytes) hash = hashStep(hash, byte);
  return hash;
}

// For a run of words, each of which is preceded by a middle dot.
constexpr uint32_t hashNextWord(uint32_t hash, SymbView word) {
  return _LUM_HashSymbs(word, hashStep(hash, u'\u00B7'));
}

// For names that are hashed at compile time; equal to _LUM_HashBytes() of the same text.
constexpr uint32_t hashName(std::string_view name, uint32_t hash = 0) {
  for (const char letter : name) hash = hashStep(hash, static_cast<uint8_t>(letter));
  return hash;
}

}  // namespace zo

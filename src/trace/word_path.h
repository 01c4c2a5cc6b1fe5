// One word prepared for matching: the keys that its letters visit, and what the match found for it.
#pragma once

#include <array>
#include <cstdint>

#include "lum/types.h"

struct LUMAWPrivWordInfo;

namespace zo {

struct RKCKeyLayout;

struct RKCWordPath {
  const LUMAWPrivWordInfo* word;
  std::array<LUMSYMB, kMaxWordLength> letters;  // at most 63 and a 0; the case stage may rewrite them
  std::array<uint8_t, kMaxWordLength> keys;     // letters in a row on one key share an entry
  std::array<uint8_t, kMaxWordLength> repeats;  // per key: how many further letters it stands for
  int letterCount;
  int keyCount;

  std::array<uint16_t, kMaxWordLength> matchedSample;  // per key: where on the trace it lies

  // The parts of the cost, and the cost. Lower is better.
  float meanKeyDist;
  float valueScore;
  float valueFactor;
  float rawCost;
  float meanTurnOut;
  float plainScore;
  float finalCost;
};

// Free characters are those that a word may hold without their being typed, such as the apostrophe.
enum class FreeChars : uint8_t { Keep, Drop };

// Fills a zeroed path. False when the word cannot be traced: it is too long, or one of its letters has no key.
// The first letter is never dropped.
bool _RKCTraceContext_WordToKeyPath(const RKCKeyLayout& layout, const LUMAWPrivWordInfo& word, RKCWordPath& path,
                                    FreeChars freeChars);

}  // namespace zo

// The input as the list build reads it: the text exactly as typed, and the keys that may separate two words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/symbols.h"
#include "lum/engine.h"

namespace zo {

// The text exactly as typed, converted by the host's callback. Traced input has none.
std::optional<LUMSimpleWord> exactTypedWord(const LUMAWEngineInfo& engine);

// The likeliest symbol of a position, in the case in which it was entered.
inline LUMSYMB typedSymb(const LUMSymbInfo& position) {
  return position.isShifted() ? position.firstUpper() : position.firstLower();
}

inline bool endsLock(const LUMSymbInfo& position) { return position.eLockedEnd != LockedEnd::None; }

// A typed position that can be just one thing: a punctuation mark, a digit, or any symbol that was entered directly.
bool isFixedNonLetter(const LUMSymbInfo& position);

// Several symbols of which the first is no letter, such as ".com".
inline bool _LUMAWSelLstIsNonLetterWord(SymbView word) { return word.size() > 1 && !isAlphaSymb(word.front()); }

// The kind of key that ends a segment.
enum class Boundary : uint8_t {
  None = 0,
  PunctuationKey = 1,
  NonLetterKey = 2,
  FixedSymb = 3,  // a punctuation mark or a digit
  Lock = 4,
};

struct Segment {
  Boundary boundary;
  size_t length;  // positions from the start up to and including the boundary; 0 without one
};

// Finds the last boundary at or after position `start`. A fixed symbol at the very end is none: nothing follows it.
Segment _LUMAWGetTrailingSegment(const LUMWordSymbInfo& wordSymb, size_t start);

}  // namespace zo

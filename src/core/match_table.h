// Which symbols each position accepts, hashed once per search so that the matchers' inner loops need one probe.
#pragma once

#include <span>

#include "lum/word_symb.h"

namespace zo {

// How a position accepts a symbol. All zero when it does not.
struct SymbMatch {
  uint8_t weight;
  uint8_t distance;
  bool exact;
  bool otherKind;
};

// Whether the user meant just what the position holds, so that correction must leave it alone.
inline bool isExactInput(const LUMSymbInfo& position) {
  if (position.eInputKind == InputKind::Explicit || position.eInputKind == InputKind::Expanded) return true;
  if (position.bDirect && position.eInputKind != InputKind::Multitap) return true;
  return !position.isTraced() &&
         (position.eSymbType == SymbType::NonLetterKey || position.eSymbType == SymbType::Punctuation);
}

// Whether no alternative is a mere neighbour of the first.
inline bool hasOnlyExactAlternatives(const LUMSymbInfo& position) {
  return position.eInputKind == InputKind::Unambiguous || position.eInputKind == InputKind::Multitap ||
         position.eSymbType == SymbType::NonLetterKey;
}

// Works out which positions a lock covers. `prefixStamps` is the stem memory's table by input length, or empty.
void _LUM_PrepareLockedSymbs(LUMWordSymbInfo& wordSymb, std::span<const uint8_t> prefixStamps, uint32_t language);

// Builds the tables and match modes of a range of positions; all other positions then accept nothing.
// With `noExact` no position gets MatchMode::Exact.
void _LUM_BuildSymbMatchTable(LUMWordSymbInfo& wordSymb, size_t start, size_t count, bool noExact, bool ignoreLocks);

inline constexpr uint8_t kExactMatchFlag = 0x80;

// The slot that holds `symb`, or the empty one where it belongs. A table has more slots than a position has symbols.
inline size_t findMatchSlot(const PositionMatchTable& table, LUMSYMB symb) {
  size_t slot = size_t{2} * static_cast<uint8_t>(symb);
  while (table.sSymbs[slot] != symb && table.sSymbs[slot] != 0) slot = slot + 1 == kMatchTableSlots ? 0 : slot + 1;
  return slot;
}

// `position` must be below kMaxWordLength.
inline SymbMatch _LUM_SymbMatchesChar(const LUMWordSymbInfo& wordSymb, size_t position, LUMSYMB symb) {
  const PositionMatchTable& table = wordSymb.match.sTables[position];
  const size_t slot = findMatchSlot(table, symb);
  if (table.sSymbs[slot] == 0) return {};
  const uint8_t flags = table.abFlags[slot];
  const LUMSymbAlternative& alternative = wordSymb.sPositions[position].sAlternatives[flags & ~kExactMatchFlag];
  return {alternative.bWeight, alternative.bDistance, (flags & kExactMatchFlag) != 0, alternative.bOtherKind};
}

}  // namespace zo

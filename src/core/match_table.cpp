#include "core/match_table.h"

#include <algorithm>

#include "base/symbols.h"

namespace zo {
namespace {

static_assert(2 * kMaxAlternatives * kMaxAlternativeSymbs < kMatchTableSlots, "probes end at an empty slot");

// The first alternative to bring a symbol keeps it.
void insert(PositionMatchTable& table, LUMSYMB symb, uint8_t flags) {
  const size_t slot = findMatchSlot(table, symb);
  if (table.sSymbs[slot] != 0) return;
  table.sSymbs[slot] = symb;
  table.abFlags[slot] = flags;
}

void insertAlternatives(MatchTable& match, size_t index, const LUMSymbInfo& position) {
  const bool allExact = hasOnlyExactAlternatives(position);
  const uint8_t count = allExact ? position.bAltCount : std::min(position.bAltCount, match.bAltLimit);
  // After a whole word, a tap on punctuation or a digit is not read as a near miss of a letter.
  const bool skipOtherKind =
      match.bSingleKeySearch || (position.bPrecedingLength && _LUM_IsPunctOrDigitSymb(position.firstLower()));

  for (uint8_t i = 0; i < count; ++i) {
    const LUMSymbAlternative& alternative = position.sAlternatives[i];
    if (alternative.bOtherKind && skipOtherKind) continue;
    const uint8_t flags = allExact || i == 0 ? i | kExactMatchFlag : i;
    for (const LUMSYMB symb : alternative.lower()) insert(match.sTables[index], symb, flags);
    for (const LUMSYMB symb : alternative.upper()) insert(match.sTables[index], symb, flags);
  }
}

// Whether the caller gave the position a set of symbols of its own. Symbols entered one by one are direct, and a key
// that was pressed or tapped stays named in its position.
bool isCustomSet(const LUMSymbInfo& position) { return !position.bDirect && position.pKey == nullptr; }

// A set of the caller's own lists what the user may have meant, even when all of it is punctuation, so the words
// matched through this table may correct it. The database's masks and the spelling table's keys take it as typed.
bool isExactHere(const LUMSymbInfo& position) { return isExactInput(position) && !isCustomSet(position); }

}  // namespace

void _LUM_PrepareLockedSymbs(LUMWordSymbInfo& wordSymb, std::span<const uint8_t> prefixStamps, uint32_t language) {
  bool covered = false;
  for (size_t i = wordSymb.bSymbCount; i-- > 0;) {
    LUMSymbInfo& position = wordSymb.sPositions[i];
    covered = covered || position.eLockedEnd != LockedEnd::None;
    position.bLockCovered = covered;

    const LUMSYMB locked = covered ? position.sLockedSymb : u'\0';
    wordSymb.match.sLockedSymbs[i] = locked;
    wordSymb.match.sLockedOtherCase[i] = _LUM_SymToOther(locked, language);

    const uint8_t stamp = i > 0 && i <= prefixStamps.size() ? prefixStamps[i - 1] : 0;
    position.bPrecedingLength = stamp != 0 && stamp <= wordSymb.bSymbCount;
  }
}

void _LUM_BuildSymbMatchTable(LUMWordSymbInfo& wordSymb, size_t start, size_t count, bool noExact, bool ignoreLocks) {
  MatchTable& match = wordSymb.match;
  for (size_t i = match.bFilledBegin; i < match.bFilledEnd; ++i) match.sTables[i].sSymbs = {};

  const size_t end = wordSymb.bSymbCount == 0 ? 0 : std::min<size_t>(start + count, kMaxWordLength);
  match.bFilledBegin = static_cast<uint8_t>(std::min(start, end));
  match.bFilledEnd = static_cast<uint8_t>(end);

  for (size_t i = start; i < end; ++i) {
    const LUMSymbInfo& position = wordSymb.sPositions[i];
    if (position.bLockCovered && !ignoreLocks) {
      match.aeMatchMode[i] = MatchMode::Locked;
      insert(match.sTables[i], match.sLockedSymbs[i], kExactMatchFlag);
      insert(match.sTables[i], match.sLockedOtherCase[i], kExactMatchFlag);
    } else {
      match.aeMatchMode[i] = !noExact && isExactHere(position) ? MatchMode::Exact : MatchMode::Free;
      insertAlternatives(match, i, position);
    }
  }
}

}  // namespace zo

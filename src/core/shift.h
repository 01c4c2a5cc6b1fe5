// The shift state and the locale, and what must be settled before the input changes.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// The shift state that a new key position takes.
inline ShiftState currentShiftState(const LUMWordSymbInfo& wordSymb) {
  if (wordSymb.dwStateBits & kStateShift) return ShiftState::Shift;
  return wordSymb.dwStateBits & kStateCapsLock ? ShiftState::CapsLock : ShiftState::None;
}

// Runs before a position is added or deleted: lets the word engine lock the shown word, which may change the symbol
// count, and carries the list's recasing into the positions.
LUMStatus _LUM_ApplyShiftState(LUMWordSymbInfo& wordSymb, uint8_t listIndex, bool punctuation, bool addition);

// Has no effect once the host has set a locale.
void _LUM_SetDefaultLocale(LUMWordSymbInfo& wordSymb, uint32_t locale);

}  // namespace zo

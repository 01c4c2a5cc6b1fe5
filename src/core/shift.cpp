#include "core/shift.h"

#include "base/symbols.h"
#include "core/hooks.h"
#include "core/touch_model.h"
#include "core/word_symb.h"

namespace zo {
namespace {

// Returns whether the state bits changed.
bool storeShiftState(LUMWordSymbInfo& wordSymb, ShiftState state) {
  const uint32_t before = wordSymb.dwStateBits;
  wordSymb.dwStateBits &= ~(kStateShift | kStateCapsLock);
  if (state == ShiftState::Shift) wordSymb.dwStateBits |= kStateShift;
  if (state == ShiftState::CapsLock) wordSymb.dwStateBits |= kStateCapsLock;
  wordSymb.eLastShiftState = state;
  return wordSymb.dwStateBits != before;
}

LUMStatus changeShiftState(LUMWordSymbInfo& wordSymb, ShiftState state) {
  if (storeShiftState(wordSymb, state)) _LUM_NoteShiftOrContextChanged(wordSymb);
  return LUMSTATUS_NONE;
}

// The user recased the list; the positions follow, so that the case survives the next build.
void applyPostShift(LUMWordSymbInfo& wordSymb) {
  const PostShiftMode mode = wordSymb.ePostShiftMode;
  if (mode == PostShiftMode::Default) return;

  for (size_t i = 0; i < wordSymb.bSymbCount; ++i) {
    LUMSymbInfo& position = wordSymb.sPositions[i];
    if (mode == PostShiftMode::Upper || (mode == PostShiftMode::Initial && i == 0)) {
      position.eShiftState = ShiftState::Shift;
      position.sLockedSymb = _LUM_SymToUpper(position.sLockedSymb, wordSymb.dwLocale);
      position.bLoweredByCaseMode = false;
    } else {
      position.eShiftState = ShiftState::None;
      position.sLockedSymb = _LUM_SymToLower(position.sLockedSymb, wordSymb.dwLocale);
      if (mode == PostShiftMode::Lower) position.bLoweredByCaseMode = true;
    }
  }
  storeShiftState(wordSymb, mode == PostShiftMode::Upper ? ShiftState::CapsLock : ShiftState::None);
  wordSymb.ePostShiftMode = PostShiftMode::Default;
}

}  // namespace

LUMStatus _LUM_ApplyShiftState(LUMWordSymbInfo& wordSymb, uint8_t listIndex, bool punctuation, bool addition) {
  wordSymb.bCurrListIndex = listIndex;

  LUMStatus lockStatus = LUMSTATUS_NONE;
  for (LUMWordSymbChangeFlags* owner : std::span{wordSymb.apOwners}.first<kWordEngineOwnerSlots>()) {
    if (owner) lockStatus = _LUMAWAutoLockWord(*owner, punctuation, addition);
  }

  applyPostShift(wordSymb);
  if (!addition) return lockStatus;

  // A lock that failed is no reason to refuse the new symbol.
  _LUMSmartTouchNoteLastTap(wordSymb);
  return LUMSTATUS_NONE;
}

void _LUM_SetDefaultLocale(LUMWordSymbInfo& wordSymb, uint32_t locale) {
  if (!wordSymb.bLocaleSetByHost) wordSymb.dwLocale = locale;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMSetShift(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (wordSymb->eAutoCapState == AutoCapState::Offered) wordSymb->eAutoCapState = AutoCapState::Applied;
  wordSymb->bLowerCase = 0;
  return changeShiftState(*wordSymb, ShiftState::Shift);
}

LUMStatus LUMSetCapsLock(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  wordSymb->eAutoCapState = AutoCapState::None;
  wordSymb->bLowerCase = 0;
  return changeShiftState(*wordSymb, ShiftState::CapsLock);
}

LUMStatus LUMSetUnShift(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (wordSymb->bSymbCount == 0) wordSymb->eAutoCapState = AutoCapState::None;
  if (wordSymb->eLastShiftState != ShiftState::None) wordSymb->bLowerCase = 0;
  return changeShiftState(*wordSymb, ShiftState::None);
}

LUMStatus LUMSetLocale(LUMWordSymbInfo* wordSymb, uint32_t locale) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  wordSymb->dwLocale = locale;
  wordSymb->bLocaleSetByHost = true;
  return LUMSTATUS_NONE;
}

LUMStatus LUMGetLocale(LUMWordSymbInfo* wordSymb, uint32_t* locale) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (!locale) return LUMSTATUS_BAD_POINTER;
  *locale = wordSymb->dwLocale;
  return LUMSTATUS_NONE;
}

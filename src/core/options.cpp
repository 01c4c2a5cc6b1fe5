// The options kept in the word-symbol record: next locking, and those of the trace matcher.
#include "core/word_symb.h"

namespace zo {
namespace {

constexpr uint32_t kMinFreeCount = 2;
constexpr uint32_t kMaxFreeCount = 4;

template <typename T>
LUMStatus changeOption(LUMWordSymbInfo* wordSymb, T LUMWordSymbInfo::*option, T value, bool inRange = true) {
  if (const LUMStatus status = _LUM_CheckOptionChangeAllowed(wordSymb)) return status;
  if (!inRange) return LUMSTATUS_BAD_PARAM;
  if (wordSymb->*option != value) {
    wordSymb->*option = value;
    _LUM_NoteSymbsChanged(*wordSymb);
  }
  return LUMSTATUS_NONE;
}

LUMStatus changeFreeCount(LUMWordSymbInfo* wordSymb, uint32_t LUMWordSymbInfo::*option, uint32_t count) {
  return changeOption(wordSymb, option, count, count >= kMinFreeCount && count <= kMaxFreeCount);
}

}  // namespace
}  // namespace zo

using namespace zo;

LUMStatus LUMSetNextLocking(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  wordSymb->dwStateBits |= kStateNextLocking;
  return LUMSTATUS_NONE;
}

LUMStatus LUMClearNextLocking(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  wordSymb->dwStateBits &= ~kStateNextLocking;
  return LUMSTATUS_NONE;
}

LUMStatus LUMSetCapsGesture(LUMWordSymbInfo* wordSymb) {
  return changeOption(wordSymb, &LUMWordSymbInfo::bCapsGesture, true);
}

LUMStatus LUMClearCapsGesture(LUMWordSymbInfo* wordSymb) {
  return changeOption(wordSymb, &LUMWordSymbInfo::bCapsGesture, false);
}

LUMStatus LUMSetShiftGesture(LUMWordSymbInfo* wordSymb) {
  return changeOption(wordSymb, &LUMWordSymbInfo::bShiftGesture, true);
}

LUMStatus LUMClearShiftGesture(LUMWordSymbInfo* wordSymb) {
  return changeOption(wordSymb, &LUMWordSymbInfo::bShiftGesture, false);
}

LUMStatus LUMSetFreeSymbols(LUMWordSymbInfo* wordSymb, uint32_t count) {
  return changeFreeCount(wordSymb, &LUMWordSymbInfo::dwFreeSymbols, count);
}

LUMStatus LUMSetFreeDoubleLetters(LUMWordSymbInfo* wordSymb, uint32_t count) {
  return changeFreeCount(wordSymb, &LUMWordSymbInfo::dwFreeDoubleLetters, count);
}

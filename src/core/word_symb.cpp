#include "core/word_symb.h"

#include <algorithm>

#include "base/math.h"
#include "base/record.h"

namespace zo {
namespace {

constexpr uint32_t kDefaultFreeCount = 4;

template <typename Mark>
void markOwners(LUMWordSymbInfo& wordSymb, Mark mark) {
  for (LUMWordSymbChangeFlags* owner : wordSymb.apOwners) {
    if (owner) mark(*owner);
  }
}

bool hasOwner(const LUMWordSymbInfo& wordSymb) {
  return std::ranges::any_of(wordSymb.apOwners, [](const LUMWordSymbChangeFlags* owner) { return owner != nullptr; });
}

}  // namespace

LUMStatus _LUM_WordSymbInitIfNeeded(LUMWordSymbInfo& wordSymb) {
  if (wordSymb.wInitMarker == kInitMarker) return LUMSTATUS_NONE;

  clearRecord(wordSymb);
  if (const LUMStatus status = _LUM_PlatformSelfTest()) return status;

  wordSymb.wInitMarker = kInitMarker;
  wordSymb.ePostShiftMode = PostShiftMode::Default;
  wordSymb.dwFreeSymbols = kDefaultFreeCount;
  wordSymb.dwFreeDoubleLetters = kDefaultFreeCount;
  wordSymb.history.bAdvance = true;
  for (LUMInputHistoryEntry& entry : wordSymb.history.sEntries) entry.wFirstEvent = kNoHistoryEvent;
  wordSymb.touch.bNextTapPosition = kNoNextTap;
  wordSymb.touch.nLastDeletionBlock = kNoTouchBlock;
  return LUMSTATUS_NONE;
}

LUMStatus _LUM_CheckWordSymbInfo(const LUMWordSymbInfo* wordSymb) {
  if (!wordSymb) return LUMSTATUS_BAD_POINTER;
  return wordSymb->wInitMarker == kInitMarker ? LUMSTATUS_NONE : LUMSTATUS_NO_INIT;
}

LUMStatus _LUM_CheckOptionChangeAllowed(const LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  return wordSymb->reselection.bActive && wordSymb->bSymbCount > 0 ? LUMSTATUS_INPUT_IN_PROGRESS : LUMSTATUS_NONE;
}

void _LUM_NoteSymbsChanged(LUMWordSymbInfo& wordSymb) {
  markOwners(wordSymb, [](LUMWordSymbChangeFlags& owner) { owner.bInputChanged = true; });
  wordSymb.reselection.bActive = false;
  wordSymb.reselection.bRebuildPending = false;
}

void _LUM_NoteSymbChanged(LUMWordSymbInfo& wordSymb, size_t position) {
  markOwners(wordSymb, [position](LUMWordSymbChangeFlags& owner) { owner.abSymbChanged[position] = true; });
  _LUM_NoteSymbsChanged(wordSymb);
}

void _LUM_NoteSymbLocked(LUMWordSymbInfo& wordSymb, size_t position) {
  markOwners(wordSymb, [position](LUMWordSymbChangeFlags& owner) { owner.abSymbLocked[position] = true; });
  _LUM_NoteSymbsChanged(wordSymb);
}

void _LUM_NoteShiftOrContextChanged(LUMWordSymbInfo& wordSymb) {
  markOwners(wordSymb, [](LUMWordSymbChangeFlags& owner) { owner.bContextChanged = true; });
}

void _LUM_NoteSymbsRestored(LUMWordSymbInfo& wordSymb) {
  markOwners(wordSymb, [](LUMWordSymbChangeFlags& owner) { owner.bRestored = true; });
}

}  // namespace zo

using namespace zo;

LUMStatus LUMWordSymbInit(LUMWordSymbInfo* wordSymb, uint8_t force) {
  if (!wordSymb) return LUMSTATUS_BAD_POINTER;
  if (force && wordSymb->wInitMarker == kInitMarker) {
    if (hasOwner(*wordSymb)) return LUMSTATUS_ERROR;
    wordSymb->wInitMarker = 0;
  }
  return _LUM_WordSymbInitIfNeeded(*wordSymb);
}

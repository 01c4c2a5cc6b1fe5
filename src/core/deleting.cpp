// Taking positions away, and the reset that ends a word.
#include "base/record.h"
#include "core/editing.h"
#include "core/input_queries.h"
#include "core/shift.h"
#include "core/touch_model.h"
#include "core/word_symb.h"

namespace zo {
namespace {

// Whether the boundary before position `index` runs through a group.
bool splitsGroup(const LUMWordSymbInfo& wordSymb, size_t index) {
  if (index == 0 || index >= wordSymb.bSymbCount) return false;
  const uint16_t group = wordSymb.sPositions[index].wGroupId;
  return group != 0 && group == wordSymb.sPositions[index - 1].wGroupId;
}

// The length of the word without its last position, or without the whole group to which that belongs.
size_t lengthWithoutLast(const LUMWordSymbInfo& wordSymb) {
  size_t length = wordSymb.bSymbCount - 1U;
  while (splitsGroup(wordSymb, length)) --length;
  return length;
}

// The user sees the re-selected word, not the keys behind it, so a deletion must act on the word's own symbols.
void spellOutReselectedWord(LUMWordSymbInfo& wordSymb) {
  const LUMSimpleWord word = wordSymb.reselection.sWord;
  if (_LUM_HasAmbiguousSymbs(wordSymb) || _LUM_HasTraceSymbs(wordSymb)) {
    _LUM_RestoreWordSymbs(wordSymb, word.text());
  } else if (_LUM_AllSymbsUnambiguous(wordSymb) && wordSymb.bSymbCount < word.wLen) {
    _LUM_AddExplicitSymbs(wordSymb, word.text().substr(wordSymb.bSymbCount));
  } else {
    return;
  }

  Reselection& reselection = wordSymb.reselection;
  reselection.sWord = {};
  reselection.bActive = false;
  reselection.bRebuildPending = false;
  reselection.bRestored = true;
  reselection.bRestoredUntilInput = true;
}

void rememberWordKind(LUMWordSymbInfo& wordSymb) {
  wordSymb.aeWordKinds[wordSymb.bWordKindIndex] = _LUM_HasTraceSymbs(wordSymb) ? WordKind::Traced : WordKind::Typed;
  wordSymb.bWordKindIndex = static_cast<uint8_t>((wordSymb.bWordKindIndex + 1U) % kWordKindRingSize);
}

LUMStatus nothingToDelete(LUMWordSymbInfo& wordSymb) {
  _LUM_ResetWordState(wordSymb, /*dropReselectedWord=*/true);
  return LUMSTATUS_NO_SYMBS;
}

}  // namespace

void _LUM_ClearAllSymbsCore(LUMWordSymbInfo& wordSymb, bool dropReselectedWord) {
  if (wordSymb.bSymbCount > 0) rememberWordKind(wordSymb);
  _LUM_ApplyShiftState(wordSymb, kNoListIndex, /*punctuation=*/false, /*addition=*/false);
  clearRecord(wordSymb.sPositions);
  wordSymb.bSymbCount = 0;
  _LUM_NoteShiftOrContextChanged(wordSymb);
  _LUM_NoteSymbsChanged(wordSymb);
  _LUM_ResetWordState(wordSymb, dropReselectedWord);
}

void _LUM_ResetWordState(LUMWordSymbInfo& wordSymb, bool dropReselectedWord) {
  wordSymb.history.bAdvance = true;
  if (dropReselectedWord) {
    const ShiftState replayedShift = wordSymb.reselection.eShiftState;
    wordSymb.reselection = {};
    wordSymb.reselection.eShiftState = replayedShift;
  }
  if (wordSymb.eLastShiftState == ShiftState::Shift) wordSymb.eLastShiftState = ShiftState::None;
  wordSymb.eAutoCapState = AutoCapState::None;
  wordSymb.bLowerCase = 0;
  wordSymb.eLastEditKind = EditKind::None;
  wordSymb.bDeletionsAfterAdditions = 0;
  _LUMSmartTouchResetState(wordSymb);
}

void _LUM_NoteEditKind(LUMWordSymbInfo& wordSymb, EditKind kind) {
  if (kind == EditKind::Deletion && wordSymb.eLastEditKind == EditKind::Addition) ++wordSymb.bDeletionsAfterAdditions;
  wordSymb.eLastEditKind = kind;
}

}  // namespace zo

using namespace zo;

LUMStatus LUMClearAllSymbs(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  _LUM_ClearAllSymbsCore(*wordSymb, /*dropReselectedWord=*/true);
  return LUMSTATUS_NONE;
}

LUMStatus LUMClearOneSymb(LUMWordSymbInfo* wordSymb) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  if (wordSymb->bSymbCount == 0) return nothingToDelete(*wordSymb);
  if (wordSymb->bSymbCount > 1 && wordSymb->reselection.bRebuildPending) return LUMSTATUS_REBUILD_PENDING;

  if (wordSymb->reselection.bActive) spellOutReselectedWord(*wordSymb);
  if (wordSymb->bSymbCount == 0) return LUMSTATUS_NONE;  // the word held a symbol that cannot be input

  const LUMSymbInfo& last = wordSymb->positions().back();
  if (last.wGroupId == 0) _LUMSmartTouchNoteSymbRemoved(*wordSymb, last);

  const size_t length = lengthWithoutLast(*wordSymb);
  if (length == 0) return LUMClearAllSymbs(wordSymb);

  _LUM_NoteEditKind(*wordSymb, EditKind::Deletion);
  _LUM_ApplyShiftState(*wordSymb, kNoListIndex, /*punctuation=*/false, /*addition=*/false);
  while (wordSymb->bSymbCount > length) wordSymb->sPositions[--wordSymb->bSymbCount] = {};
  _LUM_NoteSymbsChanged(*wordSymb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMDeleteSymbs(LUMWordSymbInfo* wordSymb, uint8_t start, uint8_t count) {
  if (const LUMStatus status = _LUM_CheckWordSymbInfo(wordSymb)) return status;
  const size_t length = wordSymb->bSymbCount;
  const size_t end = size_t{start} + count;
  if (length == 0) return nothingToDelete(*wordSymb);
  if (start >= length || end > length) return LUMSTATUS_BAD_PARAM;
  if (count == 0) return LUMSTATUS_NONE;
  if (count == length) return LUMClearAllSymbs(wordSymb);
  if (wordSymb->reselection.bRebuildPending) return LUMSTATUS_REBUILD_PENDING;
  if (splitsGroup(*wordSymb, start) || splitsGroup(*wordSymb, end)) return LUMSTATUS_BAD_PARAM;

  for (size_t i = start; i < length - count; ++i) {
    wordSymb->sPositions[i] = wordSymb->sPositions[i + count];
    _LUM_NoteSymbChanged(*wordSymb, i);
  }
  wordSymb->bSymbCount = static_cast<uint8_t>(length - count);
  _LUM_NoteSymbsChanged(*wordSymb);
  return LUMSTATUS_NONE;
}

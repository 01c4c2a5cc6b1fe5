// Changes to the word's positions other than the keyboard's: explicit symbols, deletions, locks, and reading it back.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// Clears the position after the last and marks it as new and untapped, with no key id. Null when the word is full.
// The position counts once it is passed to appendPosition.
LUMSymbInfo* beginPosition(LUMWordSymbInfo& wordSymb);

// Counts the position after the last, takes its shift state as the latest and tells the owners.
void appendPosition(LUMWordSymbInfo& wordSymb);

// An id with which positions that are appended next form a group of their own.
inline uint16_t nextGroupId(const LUMWordSymbInfo& wordSymb) {
  return static_cast<uint16_t>(wordSymb.bSymbCount == 0 ? 1 : wordSymb.positions().back().wGroupId + 1);
}

// Appends explicit symbols, each shifted if it is a capital, and skips those that are refused.
void _LUM_AddExplicitSymbs(LUMWordSymbInfo& wordSymb, SymbView symbs);

// Replaces the input by `word` as explicit symbols, or by nothing if one of them is refused.
// `word` may lie in the record itself.
void _LUM_RestoreWordSymbs(LUMWordSymbInfo& wordSymb, SymbView word);

// The first empties the input and then does the second: forgetting what was noted about the word in progress.
void _LUM_ClearAllSymbsCore(LUMWordSymbInfo& wordSymb, bool dropReselectedWord);
void _LUM_ResetWordState(LUMWordSymbInfo& wordSymb, bool dropReselectedWord);
void _LUM_NoteEditKind(LUMWordSymbInfo& wordSymb, EditKind kind);

// Makes `word` the input, so that what follows extends it.
LUMStatus _LUM_LockWordSymbs(LUMWordSymbInfo& wordSymb, const LUMSimpleWord& word);

// The positions as they were typed. Traced ones have no exact word: LUMSTATUS_NO_MATCH.
LUMStatus _LUM_GetExactWordRange(const LUMWordSymbInfo& wordSymb, LUMSimpleWord& word, size_t start, size_t count,
                                 LUMConvertSymbCallback convert, void* context);

}  // namespace zo

// The word-symbol record's life cycle, and how its owners learn of changes.
#pragma once

#include "lum/word_symb.h"

namespace zo {

LUMStatus _LUM_WordSymbInitIfNeeded(LUMWordSymbInfo& wordSymb);

// Refuses a null or uninitialised record.
LUMStatus _LUM_CheckWordSymbInfo(const LUMWordSymbInfo* wordSymb);

// Also refuses while a re-selected word is held. Every setter starts with it.
LUMStatus _LUM_CheckOptionChangeAllowed(const LUMWordSymbInfo* wordSymb);

// These three mark the input as changed for every owner, which ends a re-selection.
void _LUM_NoteSymbsChanged(LUMWordSymbInfo& wordSymb);
void _LUM_NoteSymbChanged(LUMWordSymbInfo& wordSymb, size_t position);
void _LUM_NoteSymbLocked(LUMWordSymbInfo& wordSymb, size_t position);

void _LUM_NoteShiftOrContextChanged(LUMWordSymbInfo& wordSymb);
void _LUM_NoteSymbsRestored(LUMWordSymbInfo& wordSymb);

}  // namespace zo

// Recording how committed words were entered, and finding them again.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// Records the input under the hash of `word`, followed by `reservedEvents` placeholders for the selection list.
// Returns the index of the entry, which is the history's head; or kHistoryEntries, with nothing recorded, when that is
// more than the history can hold.
size_t _LUM_RecordWordInput(LUMWordSymbInfo& wordSymb, SymbView word, size_t reservedEvents, uint32_t contextHash);

// The newest of the last five entries made for `word`, or for it less trailing punctuation; null when there is none.
// The entry's events may have been overwritten since.
const LUMInputHistoryEntry* _LUM_FindWordInInputHistory(const LUMWordSymbInfo& wordSymb, SymbView word);

}  // namespace zo

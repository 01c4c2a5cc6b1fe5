// The user's words as the application manages them: adding, deleting, listing, and gathering them from a text.
#pragma once

#include <cstdint>

#include "zo/facade.h"

namespace zo::host {

inline constexpr LUMSYMB kListSeparator = u'|';
inline constexpr int32_t kListedWordRoom = kMaxWordLength + 1;  // what a listing asks for each word

// Zo_DLMAddWord, without the save.
ZoStatus addUnknownWord(const LUMSYMB* word, int32_t length);

// Whether a string from a scanned text looks enough like a word to be learned.
LUM_API bool isValidWord(const LUMSYMB* word, uint16_t length);
LUM_API bool isAlphabet(LUMSYMB unit);

}  // namespace zo::host

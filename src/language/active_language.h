// Which of two selected languages the word in progress is taken to be in. Two chosen words of one language in a row
// make it the active one; a single word of the other language changes nothing.
#pragma once

#include <cstdint>

#include "lum/shared.h"

namespace zo {

// What LUMAWLdbGetActiveLanguage reports. Falls back to the primary language for good if switching is not possible.
LdbNum activeLanguage(LUMAWSharedInfo& shared);

// The user chose a word; `languageSlot` is its bLanguage.
void noteSelectedWordLanguage(LUMAWSharedInfo& shared, uint8_t languageSlot);

// Forgets the chosen words and makes the primary language active.
void resetActiveLanguage(LUMAWSharedInfo& shared);

}  // namespace zo

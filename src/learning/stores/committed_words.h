// What the user dictionary and the context store learn from a chosen or committed word: a database word gets a reorder
// record, and a word that nothing knows becomes a user word.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

enum class LearningMode : uint32_t {
  Selected = 1,   // from the list: only its rank is learned
  Typed = 2,      // committed, and the input history has it: its rank was learned when it was selected
  Committed = 3,  // committed without having been typed
};

// Learns each word of a text of at most 64 symbols; the result is that of the last. `source` is the LUMAWWordSource of
// its list entry, and `languageSlot` 0 means both languages. A traced word is never new.
LUMStatus _LUMAWUDBLearnWord(LUMAWEngineInfo& engine, SymbView text, uint8_t source, uint8_t languageSlot,
                             LearningMode mode, bool traced);

}  // namespace zo

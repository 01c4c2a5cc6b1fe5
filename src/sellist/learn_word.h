// Teaching a chosen or committed word to whichever stores are attached.
#pragma once

#include <cstdint>

#include "learning/stores/committed_words.h"
#include "lum/engine.h"

namespace zo {

// How the user came by a word. What describes its list entry is 0 when it had none.
struct WordUse {
  LearningMode mode;
  bool traced = false;  // the trace matcher changed its letters, so it is no evidence of a new word
  uint8_t source = LUMAW_SOURCE_NONE;
  uint8_t languageSlot = 0;
  uint32_t wordId = 0;
};

// LUMSTATUS_NO_USER_STORE when there is nowhere to keep the word; the context takes note of it even then.
LUMStatus _LUMAWLearnWord(LUMAWEngineInfo& engine, SymbView word, const WordUse& use);

// Learns a list entry. One that was put together from several words is learned piece by piece too.
LUMStatus _LUMAWLearnSelectedWord(LUMAWEngineInfo& engine, uint8_t index);

}  // namespace zo

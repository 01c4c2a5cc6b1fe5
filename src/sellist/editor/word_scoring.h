// How likely a word is after the context, by the language database and the learned model together, and the ways in
// which the editor moves that context along.
#pragma once

#include <cstdint>

#include "lum/engine.h"

namespace zo {

// The text was learned as it was written. These say up to which n-gram order the learned model's counts therefore
// include the very occurrence that is being judged.
inline constexpr uint8_t kNotSelfCounted = 0;
inline constexpr uint8_t kSelfCountedWord = 1;
inline constexpr uint8_t kSelfCountedInContext = 3;

// The orders of the n-grams that matched; 0 for none.
struct NGramLevels {
  uint8_t ldb;
  uint8_t model;
};

struct LUMAWSmartEditProbInfo {
  float probability;  // 2^32 is certainty
  NGramLevels levels;
  bool multiWord;  // its words have joined the context, which the caller must put back
};

LUMAWSmartEditProbInfo _LUMAWSmartEditWordProb(LUMAWEngineInfo& engine, SymbView word, uint32_t wordId,
                                               uint8_t selfCount);

// Both also bring the language model's view of the context up to date.
LUMStatus setEditorContext(LUMAWEngineInfo& engine, SymbView text);
// Changes the context words only, not the context text. The completion length is that of a single word.
LUMStatus _LUMAWSmartEditPushContextText(LUMAWEngineInfo& engine, SymbView text, uint16_t completionLength = 0);

}  // namespace zo

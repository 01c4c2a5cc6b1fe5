// What stands before the cursor: the last characters of the text and its last words. Prediction, learning and the
// spacing rules all read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;

namespace zo {

inline constexpr size_t kContextWordCount = 6;
inline constexpr size_t kMaxContextTextLength = 69;

}  // namespace zo

struct LUMAWContextBuffer {
  uint16_t wTextLen;
  std::array<LUMSYMB, zo::kMaxContextTextLength + 1> awText;  // oldest character first; not always terminated
  // Nearest word first; length 0 marks an empty slot. Punctuation belongs to the word it touches.
  std::array<LUMSimpleWord, zo::kContextWordCount> asWords;
};

// Rebuilds the context from a text that ends at the cursor. A null text of length 0 breaks the context.
LUM_API LUMStatus LUMAWFillContextBuffer(LUMAWEngineInfo* engine, const LUMSYMB* text, uint32_t length);

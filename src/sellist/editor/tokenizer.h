// Cutting a text into the pieces that the language model knows: words, single punctuation marks, and the two halves of
// a word such as "l'eau" where the database lists them apart.
#pragma once

#include <optional>

#include "lum/engine.h"
#include "lum/smart_editor.h"

namespace zo {

inline LUMAWSmartEditTokenizer tokenizerFor(SymbView text) {
  LUMAWSmartEditTokenizer tokenizer{};
  tokenizer.pText = text.data();
  tokenizer.dwTextLength = static_cast<uint32_t>(text.size());
  return tokenizer;
}

// The next piece, as a view into the text; none at its end. A piece may be longer than any word.
std::optional<SymbView> _LUMAWSmartEditTokenize(LUMAWEngineInfo& engine, LUMAWSmartEditTokenizer& tokenizer);

}  // namespace zo

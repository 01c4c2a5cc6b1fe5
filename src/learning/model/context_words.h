// The words before the cursor as the n-gram tables see them: without quotes and brackets, with numbers and junk
// replaced by class tokens, and ending at the start of the sentence. Learning and lookup must prepare them alike.
#pragma once

#include <optional>
#include <span>

#include "base/fixed_list.h"
#include "lum/engine.h"

namespace zo::dlm {

struct ContextWord {
  LUMSimpleWord word;
  bool isClass;  // a token such as "<NUM>"
};

// Nearest first.
using ContextWords = FixedList<ContextWord, kContextWordCount>;

// Takes the `nearer` words, nearest first, and then those of the context buffer. With `markSentenceStart`, the mark
// that ended the previous sentence is the last word, and "." where the text begins.
ContextWords _LUMAW_DLM_GetContextWords(LUMAWEngineInfo& engine, LdbNum language, bool markSentenceStart,
                                        std::span<const LUMSimpleWord> nearer = {});

// The key of the context in a table, if there are enough words for it.
std::optional<uint32_t> _LUMAW_DLM_HashContext(const ContextWords& context, size_t table);

// Whether the word is written in another script than the word before it, and so begins something new.
bool _LUMAW_DLM_ScriptChanged(const ContextWords& context, SymbView word);

}  // namespace zo::dlm

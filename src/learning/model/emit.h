// Reporting the model's changes to the host as events. Nothing is reported without a callback, or while events from
// the host are being applied.
#pragma once

#include "learning/model/block.h"
#include "learning/model/counts.h"

namespace zo::dlm {

// Whose count an n-gram event is about: a word's after a context, or its own.
struct CountedContext {
  uint8_t order;
  uint32_t hash;
};
inline constexpr CountedContext kOwnCount{0, 0};

void _LUMAW_DLM_EmitCategoryInfo(const ModelState& model, const LUMAWDLMCategory& category);
void _LUMAW_DLM_EmitAddWord(const ModelState& model, const LUMAWDLMWordRecord& word, CountMode mode);
void _LUMAW_DLM_EmitDeleteWord(const ModelState& model, SymbView word);
void _LUMAW_DLM_EmitDemoteWord(const ModelState& model, const LUMAWDLMWordRecord& word);
void _LUMAW_DLM_EmitWordSource(const ModelState& model, const LUMAWDLMWordRecord& word);
void _LUMAW_DLM_EmitScannedText(const ModelState& model, uint32_t textHash);
void _LUMAW_DLM_EmitNGram(const ModelState& model, CountedContext context, const LUMAWDLMWordRecord& word,
                          uint16_t count, CountMode mode);
void _LUMAW_DLM_EmitRemoveNGram(const ModelState& model, CountedContext context, const LUMAWDLMWordRecord& word,
                                uint16_t decrease);

// One of the last two, by the sign of the change; nothing for 0.
void emitCountChange(const ModelState& model, CountedContext context, const LUMAWDLMWordRecord& word, int change,
                     CountMode mode);

}  // namespace zo::dlm

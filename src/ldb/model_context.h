// The words before the cursor, as the language model of the current image sees them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

// A context's hash is FNV-1a over its words, newest first, each after a separator.
inline constexpr uint32_t kEmptyContextHash = 0x811C9DC5;
uint32_t hashContextWord(uint32_t hash, SymbView word);

// The word's index or its LUMAW_LM_* class. The word becomes what the model's contexts spell it as.
uint32_t _LUMAWLdbLMClassifyWord(LUMAWEngineInfo& engine, LUMSimpleWord& word);

// The highest n-gram order that the context allows: nothing counts before a full stop, nor from an unknown word on.
// 0 without an n-gram model.
size_t usableOrder(const LdbState& ldb);

// Whether the running list build may use the class bigram.
inline bool hasUsableClassModel(const LUMAWSharedInfo& shared) {
  return shared.list.bCtxPredictionAvailable && shared.ldb.lm.bLMPresent;
}

}  // namespace zo

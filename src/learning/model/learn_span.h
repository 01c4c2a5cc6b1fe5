// Learning words together with the words before them.
#pragma once

#include <span>

#include "learning/model/ngrams.h"
#include "lum/engine.h"

namespace zo::dlm {

// Updates the one n-gram of order 2 or 3 that ends in the word, after the `nearer` words (nearest first) and then the
// context buffer. Any other order does nothing.
void _LUMAW_DLM_LearnNGramOfOrder(LUMAWEngineInfo& engine, uint32_t order, LdbNum language,
                                  const SuccessorChange& update, std::span<const LUMSimpleWord> nearer = {});

}  // namespace zo::dlm

// How a word earns trust: the level it starts at, and how further uses raise it.
#pragma once

#include "learning/model/classify.h"
#include "learning/model/model.h"

namespace zo::dlm {

// How many further uses a new word needs before it is trusted.
struct TrustDelays {
  uint8_t typed;
  uint8_t scanned;
};

constexpr bool isScan(LearnOrigin origin) { return origin <= LearnOrigin::OwnText; }

Level _LUMAW_DLM_InitialLevel(const WordFacts& facts, LearnOrigin origin, TrustDelays delays);

// The level of a stored word that was met again without being counted.
Level levelAfterSighting(Level level, const WordFacts& facts);

// The level of a stored word whose count has just changed to `count`.
Level levelAfterUse(Level level, uint16_t count, const WordFacts& facts, LearnOrigin origin, bool atSentenceStart,
                    TrustDelays delays);

}  // namespace zo::dlm

// Tells a candidate search which of its words the context predicts, without a lookup for each word.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "ldb/model_tables.h"

// Walks the children of one context alongside the word list.
struct LUMAWLdbALMCursor {
  std::optional<zo::NgramContext> context;
  uint32_t nextChild = 0;
  uint32_t wordId = 0;  // index + 1 of the child before it
};

namespace zo {

class PredictionMarks {
 public:
  // Without `fromContext`, only the words of the previous list are marked. With it, the context is refreshed.
  PredictionMarks(LUMAWEngineInfo& engine, LdbNum ldbNum, bool fromContext);

  // The bExactRank of a word. The indexes that are asked for must not fall.
  uint8_t rankOf(uint32_t wordIndex);

 private:
  uint32_t quietLimit() const;

  std::array<LUMAWLdbALMCursor, kLmContextWords> cursors_;  // longest context first
  std::span<const uint32_t> recentWords_;                   // those not yet passed
  // Most words that a search finds are in no context: from `lastAsked_` up to below `quietBelow_`, no cursor would
  // move or match, so those are answered without a walk over the cursors.
  uint32_t lastAsked_ = 0;
  uint32_t quietBelow_ = 0;
};

}  // namespace zo

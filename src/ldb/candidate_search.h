// Where the database meets the selection list: the words that fit an input span, and words by their index.
#pragma once

#include <span>

#include "lum/candidate.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

// Adds the words that fit input positions [start, start + length) to the active list and returns how many it took
// (at most 255). With `markPredicted`, words that the context predicts carry the order of the predicting n-gram.
uint8_t _LUMAWLdbGetCandidates(LUMAWEngineInfo& engine, LdbNum ldbNum, size_t start, size_t length, uint32_t pass,
                               SpellMode spellMode, bool markPredicted);

struct IndexedWord {
  uint32_t index;  // from 0
  uint8_t order;   // of the n-gram that predicts it; 0 for none
};

// Sorts `words` by index and makes a candidate of each: into `records` if given, one for each word, else into the
// active list as predictions, which leaves out most lone symbols.
void _LUMAWLdbDecodeWordsByIndex(LUMAWEngineInfo& engine, LdbNum ldbNum, std::span<IndexedWord> words,
                                 std::span<LUMAWPrivWordInfo> records = {});

}  // namespace zo

// What a database's language model says about words after the current context.
//
// Probabilities are scaled so that 2^32 is certainty. They refer to the context as last refreshed.
#pragma once

#include <optional>

#include "ldb/model_tables.h"
#include "ldb/probability.h"
#include "lum/candidate.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

struct LmScore {
  float probability;
  uint8_t order;  // of the n-gram that matched; 0 when none did
};

// What the passes that score the words of a list keep from one word to the next: the contexts, which a pass lets go of
// whenever it refreshes the context and lets nothing else load an image while it holds, and powers, which hold for any.
struct ListScoring {
  HeldContexts contexts;
  RecentExponentials<1> backOffWeights;  // of the words that no n-gram ends in
  RecentExponentials<256> wordValues;    // of the class bigram, kept by stored value
  RecentExponentials<256> pairValues;
};

// Rebuilds `ldb.lmContext` from the context buffer. The prefix of `word`, if any, becomes the newest context word.
LUMStatus _LUMAWLdbLMRefreshContext(LUMAWEngineInfo& engine, LdbNum ldbNum, const LUMAWPrivWordInfo* word = nullptr);

LmScore _LUMAWLdbLMGetWordProbability(LUMAWEngineInfo& engine, LdbNum ldbNum, uint32_t wordIndex);

// Writes the probability, the n-gram order and the two model costs of a candidate that has a word id.
void _LUMAWLdbLMScoreListWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LUMAWPrivWordInfo& word);
// The same, for one word of such a pass.
void _LUMAWLdbLMScoreListWord(LUMAWEngineInfo& engine, LdbNum ldbNum, LUMAWPrivWordInfo& word, ListScoring& pass);

// The probability of two words in a row, if the model knows the pair. Both indexes count from 0.
std::optional<LmScore> _LUMAWLdbIsLMEntriesByIndex(LUMAWEngineInfo& engine, LdbNum ldbNum, SymbView previous,
                                                   uint32_t previousIndex, uint32_t wordIndex);

// The same for two words of the current language given by their spelling.
std::optional<LmScore> _LUMAWLdbIsLMEntriesByIndexTwin(LUMAWEngineInfo& engine, SymbView previous, SymbView word);

// Adds the likeliest next words to the active list.
void _LUMAWLdbGetNextWordPredictions(LUMAWEngineInfo& engine, LdbNum ldbNum);

}  // namespace zo

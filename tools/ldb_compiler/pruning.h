// Shrinks an n-gram model to a size, keeping the n-grams that add the most to it.
#pragma once

#include "ldb_compiler/corpus.h"

namespace zo::writer {

// What the image spends on each.
inline constexpr size_t kBytesPerContext = 6;
inline constexpr size_t kBytesPerSuccessor = 3;

// Whether the engine can ever ask for this history.
bool isUsable(const Corpus& corpus, std::u32string_view history);

// Afterwards the n-grams of listed words after usable histories take at most `bytes`, and the probabilities after
// each history still sum to 1.
void prune(Corpus& corpus, size_t bytes);

}  // namespace zo::writer

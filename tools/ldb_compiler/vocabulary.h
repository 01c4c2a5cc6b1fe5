// Which words go into the word list, and in which order.
#pragma once

#include "ldb_compiler/corpus.h"

namespace zo::writer {

struct OmittedWords {
  size_t tooLong = 0;
  size_t unstorable = 0;   // for a symbol that no alphabet may hold
  size_t rareSymbols = 0;  // for a symbol that found no room in the alphabet
};

// Marks the words that the format cannot hold as omitted.
OmittedWords omitUnfitWords(Corpus& corpus);

// The listed words in index order.
WordIds orderWords(const Corpus& corpus, uint32_t ldbNum);

}  // namespace zo::writer

// Taking off the punctuation that a sentence has put around a word.
#pragma once

#include <cstddef>

#include "lum/candidate.h"

namespace zo {

struct TokenMix {
  size_t punctuation;
  size_t digits;
  size_t others;

  bool mostlyOthers() const { return others > punctuation + digits; }
};

TokenMix mixOf(SymbView token);

SymbView withoutOuterPunctuation(SymbView token);

// Returns whether the word changed. Short tokens that are largely punctuation and digits, like ":-D", are kept whole.
bool _LUMAWTrimWordPunct(LUMAWWordInfo& word);

}  // namespace zo

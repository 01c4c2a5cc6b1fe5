// The second, exact test of a word that the column search has found: the list's matchers, reading the search's masks.
// The word's symbols are in the record and its letters in LdbState::abWordLetters; the masks cover `count` keys.
// Each scorer tells whether the word fits, and then has written its error counts, completion length and key scores.
#pragma once

#include <cstddef>
#include <span>

#include "lum/shared.h"

namespace zo {

// For a search set up with kSearchKindPlain.
bool _LUMAWLdbScoreTapCandidate(const LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t count);

struct AltVerdict {
  bool fits;
  size_t hopelessLetters;  // no word fits that shares so many first letters with this one; 0 if that is not known
};

// For any other search kind.
AltVerdict _LUMAWLdbScoreAltCandidate(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, size_t count);

// Scores the word followed by `ending`, which may be empty and is not appended to the record. With `partial` the word
// may stop short of the last key. bHCListMark receives the number of keys that it accounts for best.
bool _LUMAWLdbScoreHCCandidate(LUMAWSharedInfo& shared, LUMAWPrivWordInfo& word, std::span<const LdbLetter> ending,
                               size_t count, bool partial);

}  // namespace zo

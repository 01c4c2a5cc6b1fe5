// The search for words that the keys may spell with a few mistakes. It is a coarse test: the scorer decides.
//
// With n keys and an edit limit d, every word length from n - d to n + d is a variant with masks of its own, in which a
// position allows the letters of all keys that edits could have shifted there. A word fits when it misses the masks of
// its length at most d times, less one for each letter that it is shorter than the input. A longer word fits only as a
// plain completion.
//
// Those masks let through ten times as many words as the scorer takes, so they are put only to the words that an
// EditSieve has passed: no alignment could save the others.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "ldb/column_search.h"
#include "ldb/edit_sieve.h"
#include "ldb/search_index.h"
#include "ldb/word_cursor.h"

namespace zo {

struct SpellingQuery {
  size_t keyCount;   // from 3 to kLdbMaxColumns
  size_t maxEdits;   // from 1 to kMaxEditLimit, and below the key count
  bool primaryOnly;  // a shifted or corrected word meets keys only through their primary alternatives
  uint32_t filter;   // the kFilter bits, which restrict the first letter
  uint32_t lockedKeys;
  size_t alphabetSize;
  PositionsByLetter allowed;
  PositionsByLetter primary;
  std::optional<SearchIndex> index;  // of the list, if the host keeps one
};

class SpellingSearch {
 public:
  // `cursor` has not moved yet.
  SpellingSearch(const SpellingQuery& query, const WordCursor& cursor);

  // Moves the cursor, which no one else may move, to the next word that fits.
  bool next(WordCursor& cursor);

 private:
  // A bit for each variant; the top one stands for the keys without any edit.
  using Variants = uint8_t;

  void _LUMAWLdbBuildSpellCorrMasks(const SpellingQuery& query, size_t variant);
  bool fits(std::span<const LdbLetter> word) const;

  EditSieve sieve_;
  size_t keyCount_;
  size_t maxEdits_;
  size_t minLength_;
  uint32_t filter_;
  bool masksNarrowed_ = false;  // a variant lacks letters that the keys allow

  std::array<std::array<Variants, kLdbMaxAlphabet>, kLdbMaxColumns> matching_;  // [column][letter]
};

}  // namespace zo

// The search for words that the keys may spell with a few mistakes. It is a coarse sieve: the scorer decides.
//
// With n keys and an edit limit d, every word length from n - d to n + d is a variant with masks of its own, in which a
// position allows the letters of all keys that edits could have shifted there. A word fits when it misses the masks of
// its length at most d times, less one for each letter that it is shorter than the input. A longer word fits only as a
// plain completion.
//
// Those masks let through ten times as many words as the scorer takes, so an EditBand runs alongside and drops the
// words that no alignment could save.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ldb/column_search.h"
#include "ldb/edit_band.h"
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
};

class SpellingSearch {
 public:
  explicit SpellingSearch(const SpellingQuery& query);

  // Moves the cursor, which no one else may move, to the next word that fits.
  bool next(WordCursor& cursor);

 private:
  // A word's length is not known until its end, so all variants are followed at once, one bit each; the top bit stands
  // for the keys without any edit. Byte i of a Tally holds those that can still afford i misses.
  using Variants = uint8_t;
  using Tally = uint32_t;

  // What the first letters of a word have left, and the first word that may start differently.
  struct Prefix {
    Tally tally;
    EditBand band;
    uint32_t end;
  };

  void _LUMAWLdbBuildSpellCorrMasks(const SpellingQuery& query, size_t variant);
  void addLetter(Prefix& prefix, size_t column, LdbLetter letter) const;
  bool passesFirstLetterFilter(LdbLetter letter) const;
  bool seekViableLetter(WordCursor& cursor, size_t column, uint32_t& word) const;
  bool fits(const Prefix& word, size_t length, LdbLetter first) const;

  PositionsByLetter keysOf_;
  size_t keyCount_;
  size_t minLength_;
  size_t maxLength_;
  uint32_t filter_;
  bool masksNarrowed_ = false;  // a variant lacks letters that the keys allow

  std::array<std::array<Variants, kLdbMaxAlphabet>, kLdbMaxColumns> matching_;  // [column][letter]
  std::array<Tally, kLdbMaxColumns> reaching_;  // the variants that are long enough to have this column

  size_t depth_ = 0;
  std::array<Prefix, kLdbMaxColumns + 1> prefixes_;  // by length, up to depth_
};

}  // namespace zo

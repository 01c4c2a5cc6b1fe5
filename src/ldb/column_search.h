// The searches that need no spelling correction. Each call moves the cursor to the next word that fits, in the order of
// the list, and is false when there is none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ldb/word_cursor.h"

namespace zo {

// For each letter, the set of word positions that allow it: bit p stands for position p.
using PositionsByLetter = std::array<uint32_t, kLdbMaxAlphabet>;

struct ColumnMasks {
  size_t testedColumns;  // any letter may follow them
  PositionsByLetter allowed;
};

// Finds the words whose first letters are all allowed.
bool _LUMAWLdbSearchColumns(WordCursor& cursor, const ColumnMasks& masks);

// Finds what the scorer takes for a single key: its letters where they are words, and the completions of its primary
// ones.
bool searchForLoneKey(WordCursor& cursor, std::span<const LdbKeyMatch, kLdbMaxAlphabet> key);

struct FirstLetterMasks {
  size_t minLength;
  std::array<bool, kLdbMaxAlphabet> allowed;
};

// Finds the words that start with an allowed letter and are long enough. `from` lies beyond the current word.
bool _LUMAWLdbSearchColumnsShifted(WordCursor& cursor, const FirstLetterMasks& masks, uint32_t from);

}  // namespace zo

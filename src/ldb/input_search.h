// The searches of a word list for a span of the input. Both describe the span in `ldb.masks`, for the scorers, and keep
// to the limits of the running search (see ScopedSearch).
#pragma once

#include <cstddef>
#include <optional>

#include "ldb/column_search.h"
#include "ldb/spelling_search.h"
#include "ldb/word_cursor.h"

namespace zo {

// Finds the words whose letters the keys allow one by one, with their completions and, if wanted, corrections.
class TapSearch {
 public:
  // `count` is at most kLdbMaxColumns.
  TapSearch(LUMAWEngineInfo& engine, size_t start, size_t count);

  bool next();
  const WordCursor& found() const { return cursor_; }

 private:
  LdbInputMasks& input_;
  WordCursor cursor_;
  bool oneWordPerLetter_;
  ColumnMasks masks_;
  std::optional<SpellingSearch> spelling_;
};

// Checks only a word's first letter and its least length, for input whose keys need not pair up with letters.
class FirstLetterSearch {
 public:
  // With `narrowing`, rare words must start with a primary alternative of the first key.
  FirstLetterSearch(LUMAWEngineInfo& engine, const LdbWordList& list, size_t start, size_t count, bool narrowing);

  bool next();
  const WordCursor& found() const { return cursor_; }

  // Leaves out the words that follow the found one for as long as they share its first `length` letters.
  void passOverPrefix(size_t length);

 private:
  void _LUMAWLdbAddFreeCharsToMasks(bool primaryOnly);

  const LdbState& ldb_;
  WordCursor cursor_;
  uint32_t resumeAt_ = 0;
  bool narrowingAhead_;
  FirstLetterMasks masks_;
};

}  // namespace zo

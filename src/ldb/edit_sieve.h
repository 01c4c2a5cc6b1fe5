// Finds the words that start with the keys, or that can be aligned with them within the edit limit. An edit is a
// substitution, an extra letter, a dropped key or a swap of neighbours, as for the scorer.
//
// No word that the scorer takes is lost. The scorer finds one of these same alignments, and its further rules (locked
// and fixed keys, primary letters, the first-letter filter) only forbid some. It counts a free character as an edit
// until it has accepted the word, and a completion within the limit is just so many extra letters.
//
// With edits allowed, nearly every start of a word is viable, and following them one by one is all mispredicted
// branches. So the sieve takes a block of words at a time, a byte for each, and advances them all together, column by
// column, until none has an alignment left. Words at the ends of the block drop out as soon as they have none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ldb/column_search.h"
#include "ldb/search_index.h"
#include "ldb/word_cursor.h"
#include "lum/search.h"

namespace zo {

class EditSieve {
 public:
  // `start` is a cursor that has not moved. `keysOf` gives the keys that allow each letter.
  EditSieve(const WordCursor& start, const PositionsByLetter& keysOf, size_t keyCount, size_t maxEdits,
            std::optional<SearchIndex> index);

  // Moves the cursor, which no one else may move, to the next such word.
  bool next(WordCursor& cursor);

 private:
  // The bytes of sixteen words: one register where the processor has vectors, else four.
  using Lanes = uint32_t __attribute__((vector_size(16)));
  static constexpr uint32_t kLaneWords = sizeof(Lanes);
  static constexpr uint32_t kBlockLanes = 8;
  static constexpr uint32_t kBlockWords = kBlockLanes * kLaneWords;

  struct LaneRange {
    uint32_t begin;
    uint32_t end;
  };

  template <size_t kEdits>
  class Alignments;

  bool handOver(uint32_t word, WordCursor& cursor) const;
  bool sieveNextBlock();
  template <size_t kEdits>
  void sieveBlock();
  bool spreadColumn(size_t column, LaneRange lanes);
  bool spreadIndexed(size_t column, LaneRange lanes);

  WordCursor columns_;
  size_t keyCount_;
  size_t maxEdits_;
  std::optional<SearchIndex> index_;
  std::array<std::array<uint8_t, kLdbMaxAlphabet>, kLdbMaxColumns> keysMet_;  // [column][letter]

  uint32_t blockStart_ = 0;
  uint32_t blockEnd_ = 0;
  uint32_t nextWord_ = 0;
  std::array<Lanes, kBlockLanes + 1> column_;  // keysMet_ of each word's letter, and room for writing past the end
  std::array<Lanes, kBlockLanes> passed_;
  // [column][word of the block], for the columns that are decoded rather than read from the index
  std::array<std::array<LdbLetter, sizeof column_>, kLdbMaxColumns> letters_;
  std::array<uint8_t, kBlockLanes> knownColumns_;  // so many of a lane's first columns are known
};

}  // namespace zo

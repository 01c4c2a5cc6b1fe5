// An index of the main word list: the letters of its first columns, decoded once when the language is chosen.
//
// The spelling search reads every word that may still fit, and most of them differ from their neighbours within the
// first few letters, where a column stream has to be decoded a run at a time. With the index it reads those letters
// directly, and the searches take the first letters of each word that they find from it. The host keeps one index for
// each language, in a block of the size that the engine states; the engine searches without it when the block is
// missing or belongs to another image, or when a skip record of the image leads elsewhere than reading on would, and
// finds the same words either way.
//
//   | head | letters: kIndexedColumns x words, a column after another |
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo {

class SearchIndex {
 public:
  static constexpr size_t kIndexedColumns = 8;

  // The bytes that the current image's index takes.
  static uint32_t sizeFor(const LdbState& ldb);

  // Makes the index of the current image in `block`, which has at least sizeFor() bytes.
  static void build(const LUMAWEngineInfo& engine, uint8_t* block);

  // The index that the host keeps for the current image, if it does and that image has one.
  static std::optional<SearchIndex> ofCurrentImage(const LUMAWEngineInfo& engine);

  // The columns that it holds: those of the list, up to kIndexedColumns.
  size_t columnCount() const { return columnCount_; }
  // Each column holds just the words of the list.
  uint32_t wordCount() const { return wordCount_; }
  // The letters of one column, one for each word.
  const LdbLetter* column(size_t column) const { return letters_ + size_t{column} * wordCount_; }
  // Copies the letters of `word` in the columns from `from` on into `known`, and gives the columns known after it.
  size_t lettersOf(uint32_t word, size_t from, LdbLetter* known) const {
    if (word >= wordCount_) return from;
    for (; from < columnCount_; ++from) known[from] = column(from)[word];
    return from;
  }
  // Reading a letter for each word beats decoding only where the runs are short.
  bool hasShortRuns(size_t column) const { return (shortRuns_ >> column & 1) != 0; }

 private:
  SearchIndex(const LdbLetter* letters, size_t columnCount, uint32_t wordCount, uint32_t shortRuns)
      : letters_{letters}, columnCount_{columnCount}, wordCount_{wordCount}, shortRuns_{shortRuns} {}

  const LdbLetter* letters_;
  size_t columnCount_;
  uint32_t wordCount_;
  uint32_t shortRuns_;  // a bit for each column
};

}  // namespace zo

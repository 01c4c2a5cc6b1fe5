// Moves forward through a word list without expanding it.
//
// Column c holds the c-th letter of every word, or a blank, as a stream of runs. Its items are:
//
//   code                          a run, by the list's table of codes
//   255 letter low                a run of `low` words
//   255 letter low 255 HIGH high  a run of `low + 256 * high` words
//   255 SKIP span:2 distance:2    the next `span` words end `distance` bytes after this item's first byte
//   255 END
//
// Each column is decoded only as far as it is asked for, so a search passes over a whole run, in all columns, by
// asking for the word after it. Anything malformed ends the stream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/byte_view.h"
#include "lum/engine.h"
#include "lum/ldb.h"

struct LUMAWLdbColumnCursor {
  uint32_t runEnd;  // the first word after the current run
  uint32_t position;
  uint32_t skipEnd;     // the latest skip record leads to this word,
  uint32_t skipTarget;  // whose run starts at this offset
  zo::LdbLetter letter;
};

namespace zo {

class WordCursor {
 public:
  // `list` is one of the two lists of the current image.
  WordCursor(const LUMAWEngineInfo& engine, const LdbWordList& list);

  const LdbWordList& list() const { return list_; }
  size_t columnCount() const { return columnCount_; }

  // Brings a column to the run that holds `word`; false when the list has no such word. Columns never go back.
  bool seek(size_t column, uint32_t word) {
    LUMAWLdbColumnCursor& cursor = columns_[column];
    return word < cursor.runEnd || _LUMAWLdbDecodeRun(cursor, word);
  }
  LdbLetter letter(size_t column) const { return columns_[column].letter; }
  bool isBlank(size_t column) const { return letter(column) == blank_; }
  uint32_t runEnd(size_t column) const { return columns_[column].runEnd; }

  // Makes `word` the current one by reading all its letters; false when the list has no such word.
  bool moveTo(uint32_t word);

  uint32_t index() const { return nextIndex_ - 1; }
  uint32_t nextIndex() const { return nextIndex_; }  // 0 before the first word
  size_t length() const { return length_; }
  std::span<const LdbLetter> letters() const { return {letters_.data(), length_}; }
  SymbView word() const { return {symbols_.data(), length_}; }

 private:
  bool _LUMAWLdbDecodeRun(LUMAWLdbColumnCursor& cursor, uint32_t word) const;
  bool readCodes(LUMAWLdbColumnCursor& cursor, uint32_t word) const;
  bool readEscapedItem(LUMAWLdbColumnCursor& cursor, uint32_t word) const;

  ByteView image_;
  const LdbAlphabet& alphabet_;
  const LdbWordList& list_;
  size_t columnCount_;
  LdbLetter blank_;
  std::array<LUMAWLdbColumnCursor, kLdbMaxColumns> columns_;

  uint32_t nextIndex_ = 0;
  size_t length_ = 0;
  std::array<LdbLetter, kLdbMaxColumns> letters_;
  std::array<LUMSYMB, kLdbMaxColumns> symbols_;
};

// An image does not store this number: it is the length of a column.
uint32_t _LUMAWLdbCountWords(const LUMAWEngineInfo& engine, const LdbWordList& list);

}  // namespace zo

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

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "base/byte_view.h"
#include "ldb/search_index.h"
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
  // Keeps word indexes apart from the language model's classes, and sums of run lengths from overflowing.
  static constexpr uint32_t kMaxWordCount = LUMAW_LM_CLASS_UNK - 1;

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
  LdbLetter blank() const { return blank_; }
  bool isBlank(size_t column) const { return letter(column) == blank_; }
  uint32_t runEnd(size_t column) const { return columns_[column].runEnd; }

  // Calls `visit(letter, start, end)` for the runs that hold the words from `word` up to `end`, while it returns true,
  // and leaves the column at the last of them. The first is cut to start at `word`, and any may be empty. False when
  // the list ends first.
  template <typename Visit>
  bool visitRuns(size_t column, uint32_t word, uint32_t end, Visit visit);

  // Raises `word` to the first one whose letter in this column is wanted, and brings the column there; or to `end`, if
  // none comes before that. False when the list ends first.
  template <typename Wanted>
  bool seekLetter(size_t column, uint32_t& word, uint32_t end, Wanted wanted);

  // The first word after the current one that may differ from it in its first `count` letters.
  uint32_t prefixEnd(size_t count);

  // Whether each skip record of every column leads where reading on would: to the start of an item, at the word where
  // its span ends. Only then does a column hold the same letters however far each step of a search goes. False as well
  // where checking the columns would read more than twice what the image holds: all of them share that budget.
  bool skipRecordsHold() const;

  // Lets moveTo(word) take the first letters of a word from the index rather than decode them.
  void readFrom(std::optional<SearchIndex> index) { index_ = index; }

  // Makes `word` the current one by reading all its letters; false when the list has no such word.
  bool moveTo(uint32_t word);
  // The same, given what its first columns hold. These stay behind until prefixEnd() asks for them, so only the word
  // itself may be asked for.
  bool moveTo(uint32_t word, std::span<const LdbLetter> known);

  uint32_t index() const { return nextIndex_ - 1; }
  uint32_t nextIndex() const { return nextIndex_; }  // 0 before the first word
  size_t length() const { return length_; }
  std::span<const LdbLetter> letters() const { return {letters_.data(), length_}; }
  SymbView word() const { return {symbols_.data(), length_}; }
  // Copies what lies behind the word as well: a fixed size is much the faster.
  void copyLetters(std::array<LdbLetter, kLdbMaxColumns>& letters) const { letters = letters_; }

 private:
  static constexpr uint8_t kEscape = 255;

  static bool isCodeAt(ByteView image, uint32_t position) {
    return position < image.size() && image.data()[position] != kEscape;
  }

  // moveTo() with the letter of each known column given by `known(column)`.
  template <typename Known>
  bool moveToKnowing(uint32_t word, size_t knownCount, Known known);
  void stepIfBehind(LUMAWLdbColumnCursor& cursor, uint32_t word) const;
  bool _LUMAWLdbDecodeRun(LUMAWLdbColumnCursor& cursor, uint32_t word) const;
  bool readCodes(LUMAWLdbColumnCursor& cursor, uint32_t word) const;
  bool readEscapedItem(LUMAWLdbColumnCursor& cursor, uint32_t word) const;
  bool readItem(LUMAWLdbColumnCursor& cursor) const;
  bool leadsOn(LUMAWLdbColumnCursor cursor, size_t& budget) const;
  bool skipRecordsHold(size_t column, size_t& budget) const;

  ByteView image_;
  const LdbAlphabet& alphabet_;
  const LdbWordList& list_;
  size_t columnCount_;
  LdbLetter blank_;
  std::array<LUMAWLdbColumnCursor, kLdbMaxColumns> columns_;

  std::optional<SearchIndex> index_;
  size_t behind_ = 0;  // the columns that the last move took as known, and left where they were

  uint32_t nextIndex_ = 0;
  size_t length_ = 0;
  std::array<LdbLetter, kLdbMaxColumns> letters_{};
  std::array<LUMSYMB, kLdbMaxColumns> symbols_;
};

template <typename Visit>
bool WordCursor::visitRuns(size_t column, uint32_t word, uint32_t end, Visit visit) {
  LUMAWLdbColumnCursor& cursor = columns_[column];
  const ByteView image = image_;
  const LdbRunCode* const codes = list_.asCodes.data();
  const uint32_t lastEnd = std::min(end, kMaxWordCount);

  for (bool goOn = true; goOn && word < end; word = cursor.runEnd) {
    if (!seek(column, word)) return false;

    // Most runs are one code each, and this loop gets through them without leaving the registers.
    uint32_t position = cursor.position;
    uint32_t runEnd = cursor.runEnd;
    LdbLetter letter = cursor.letter;
    while ((goOn = visit(letter, word, runEnd)) && runEnd < lastEnd && isCodeAt(image, position)) {
      const LdbRunCode& code = codes[image.data()[position++]];
      letter = code.bLetter;
      word = runEnd;
      runEnd += code.bLength;
    }
    cursor.position = position;
    cursor.runEnd = runEnd;
    cursor.letter = letter;
  }
  return true;
}

template <typename Wanted>
bool WordCursor::seekLetter(size_t column, uint32_t& word, uint32_t end, Wanted wanted) {
  return visitRuns(column, std::exchange(word, end), end, [&](LdbLetter letter, uint32_t runStart, uint32_t runEnd) {
    if (!wanted(letter) || runStart == runEnd) return true;
    word = runStart;
    return false;
  });
}

// An image does not store this number: it is the length of a column.
uint32_t _LUMAWLdbCountWords(const LUMAWEngineInfo& engine, const LdbWordList& list);

}  // namespace zo

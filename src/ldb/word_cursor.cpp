// Decodes the column streams. Every search spends much of its time here.
#include "ldb/word_cursor.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ldb/image.h"

namespace zo {
namespace {

constexpr uint32_t kRunItemSize = 3;
constexpr uint32_t kSkipRecordSize = 6;
// Deep enough for any list that nests groups of skip records in a few larger groups.
constexpr size_t kMaxNestedSkips = 8;

void followSkipRecord(LUMAWLdbColumnCursor& cursor, uint32_t word) {
  if (word < cursor.skipEnd || cursor.skipEnd <= cursor.runEnd + 1) return;
  cursor.runEnd = cursor.skipEnd;
  cursor.position = cursor.skipTarget;
}

}  // namespace

WordCursor::WordCursor(const LUMAWEngineInfo& engine, const LdbWordList& list)
    : image_{currentImage(engine)},
      alphabet_{engine.pShared->ldb.alphabet},
      list_{list},
      columnCount_{list.bColumnCount},
      blank_{alphabet_.bBlank} {
  for (size_t column = 0; column < columnCount_; ++column) {
    columns_[column] = {};
    columns_[column].position = list.adwStreams[column];
  }
}

// Takes the next run if the column is behind `word` and that run is one code. From a word to its neighbour this is all
// that most columns need; which of them do is anybody's guess, so it is worked out without a branch.
inline void WordCursor::stepIfBehind(LUMAWLdbColumnCursor& cursor, uint32_t word) const {
  if (!isCodeAt(image_, cursor.position)) return;
  const LdbRunCode code = list_.asCodes[image_.data()[cursor.position]];
  const uint32_t behind = cursor.runEnd <= word ? 1 : 0;
  cursor.position += behind;
  cursor.runEnd += behind * code.bLength;
  cursor.letter = static_cast<LdbLetter>(cursor.letter + behind * (code.bLetter - cursor.letter));
}

bool WordCursor::moveTo(uint32_t word) {
  if (!index_) return moveTo(word, {});
  // The index is read where it lies, and only as far as the word goes.
  const SearchIndex index = *index_;
  const size_t count = word < index.wordCount() ? index.columnCount() : 0;
  return moveToKnowing(word, count, [&](size_t column) { return index.column(column)[word]; });
}

bool WordCursor::moveTo(uint32_t word, std::span<const LdbLetter> known) {
  return moveToKnowing(word, known.size(), [known](size_t column) { return known[column]; });
}

template <typename Known>
bool WordCursor::moveToKnowing(uint32_t word, size_t knownCount, Known known) {
  if (word >= kMaxWordCount) return false;
  // Copies, since the store of a letter might otherwise be taken to change the members.
  const size_t columnCount = columnCount_;
  const LdbLetter blank = blank_;
  const LUMSYMB* const symbols = alphabet_.awSymbols.data();
  const auto take = [&](size_t column, LdbLetter found) {
    letters_[column] = found;
    symbols_[column] = symbols[found];
  };

  // The known columns come first; only a word that runs on past them is decoded further.
  const size_t decodedFrom = std::min(knownCount, columnCount);
  size_t column = 0;
  for (; column < decodedFrom; ++column) {
    const LdbLetter found = known(column);
    if (found == blank) break;
    take(column, found);
  }
  if (column == decodedFrom) {
    for (; column < columnCount; ++column) {
      stepIfBehind(columns_[column], word);
      if (!seek(column, word)) return false;
      const LdbLetter found = letter(column);
      if (found == blank) break;
      take(column, found);
    }
  }
  length_ = column;
  nextIndex_ = word + 1;
  behind_ = knownCount;
  return true;
}

uint32_t WordCursor::prefixEnd(size_t count) {
  uint32_t end = kMaxWordCount;
  for (size_t column = 0; column < count; ++column) {
    // Decoding would have brought the columns up to the word's end, as far as it has one, or found that the list ends.
    if (column < behind_ && column <= length_ && column < columnCount_ && !seek(column, index())) return kMaxWordCount;
    end = std::min(end, runEnd(column));
  }
  return end;
}

bool WordCursor::readEscapedItem(LUMAWLdbColumnCursor& cursor, uint32_t word) const {
  const uint32_t item = cursor.position;
  if (!image_.holds(item, kRunItemSize)) return false;
  const LdbLetter letter = image_.u8(item + 1);
  if (letter == alphabet_.bEndOfStream || letter >= alphabet_.bSize) return false;

  if (letter == alphabet_.bSkipRecord) {
    const uint32_t distance = image_.be16(item + 4);
    cursor.position = item + kSkipRecordSize;
    if (distance < kSkipRecordSize) return true;  // it leads back into itself, so it is of no use
    cursor.skipEnd = cursor.runEnd + image_.be16(item + 2);
    cursor.skipTarget = item + distance;
    followSkipRecord(cursor, word);
    return true;
  }

  cursor.letter = letter;
  cursor.runEnd += image_.u8(item + 2);
  cursor.position = item + kRunItemSize;
  if (image_.u8(cursor.position) == kEscape && image_.u8(cursor.position + 1) == alphabet_.bRunHighByte) {
    cursor.runEnd += uint32_t{image_.u8(cursor.position + 2)} << 8;
    cursor.position += kRunItemSize;
  }
  return true;
}

// Reads one-byte items up to the run that holds `word`; false when something else comes first.
inline bool WordCursor::readCodes(LUMAWLdbColumnCursor& cursor, uint32_t word) const {
  // Copies, which the compiler can keep in registers.
  const ByteView image = image_;
  const LdbRunCode* codes = list_.asCodes.data();
  uint32_t position = cursor.position;
  uint32_t runEnd = cursor.runEnd;
  const auto atCode = [&] { return isCodeAt(image, position); };

  bool reached = false;
  while (!reached && atCode()) {
    runEnd += codes[image.data()[position++]].bLength;
    reached = runEnd > word;
  }
  if (reached) {
    const LdbLetter letter = codes[image.data()[position - 1]].bLetter;
    // A run that has no code of its own may be written as two.
    if (atCode() && codes[image.data()[position]].bLetter == letter) runEnd += codes[image.data()[position++]].bLength;
    cursor.letter = letter;
  }
  cursor.position = position;
  cursor.runEnd = runEnd;
  return reached;
}

bool WordCursor::_LUMAWLdbDecodeRun(LUMAWLdbColumnCursor& cursor, uint32_t word) const {
  if (word >= kMaxWordCount) return false;
  followSkipRecord(cursor, word);
  while (!readCodes(cursor, word)) {
    if (!readEscapedItem(cursor, word)) return false;
    if (cursor.runEnd > word) break;
  }
  return true;
}

// Reads one item as reading on does, never following a skip record; false where the stream ends.
inline bool WordCursor::readItem(LUMAWLdbColumnCursor& cursor) const {
  if (!isCodeAt(image_, cursor.position)) return readEscapedItem(cursor, cursor.runEnd);
  cursor.runEnd += list_.asCodes[image_.data()[cursor.position++]].bLength;
  return true;
}

// Whether reading on from the skip record just read comes to an item at its target just as its span ends. It reads up
// to the target, and so takes that many bytes from `budget`; false when the budget does not hold them.
bool WordCursor::leadsOn(LUMAWLdbColumnCursor cursor, size_t& budget) const {
  const uint32_t target = cursor.skipTarget;
  const uint32_t end = cursor.skipEnd;
  if (target - cursor.position > budget) return false;
  budget -= target - cursor.position;
  while (cursor.position < target && cursor.runEnd <= end && readItem(cursor)) {
  }
  return cursor.position == target && cursor.runEnd == end;
}

bool WordCursor::skipRecordsHold() const {
  // The columns of a sound image lie apart, so reading each of them through reads no more than the image holds; reading
  // on from records may take as much again. Columns that share their bytes, or whose records overlap so often that
  // checking them would read more than that, are taken to lead elsewhere; the database writer never makes them.
  size_t budget = 2 * size_t{image_.size()};
  for (size_t column = 0; column < columnCount_; ++column) {
    if (!skipRecordsHold(column, budget)) return false;
  }
  return true;
}

bool WordCursor::skipRecordsHold(size_t column, size_t& budget) const {
  // The records whose targets lie ahead, each inside the span of the one below it, so that the top one is reached
  // first. Checking them on the way costs a single reading of the column; a record that overlaps another one, or nests
  // too deep, is checked by reading on from it instead. That reading may take up to a record's distance each time, and
  // records that overlap every few bytes would make it cost thousands of readings of the column. Both readings take
  // what they read from the budget.
  struct Ahead {
    uint32_t target;
    uint32_t end;
  };
  std::array<Ahead, kMaxNestedSkips> ahead;
  size_t depth = 0;

  const uint32_t start = list_.adwStreams[column];
  LUMAWLdbColumnCursor cursor{.position = start};
  // Reading through has taken what lies behind the cursor; `left` is the budget less what reading on has taken.
  size_t left = budget;
  const auto readThrough = [&] { return size_t{cursor.position - start}; };
  while (true) {
    for (; depth > 0 && ahead[depth - 1].target <= cursor.position; --depth) {
      if (ahead[depth - 1].target != cursor.position || ahead[depth - 1].end != cursor.runEnd) return false;
    }
    // The decoder goes no further than this either, and it keeps the sums of run lengths from overflowing.
    const std::pair last{cursor.skipEnd, cursor.skipTarget};
    if (cursor.runEnd >= kMaxWordCount || !readItem(cursor)) break;
    if (readThrough() > left) return false;
    // Only a new record changes these; one whose span is a single word is never followed.
    if (std::pair{cursor.skipEnd, cursor.skipTarget} == last || cursor.skipEnd <= cursor.runEnd + 1) continue;

    const Ahead record{cursor.skipTarget, cursor.skipEnd};
    if (depth < ahead.size() && (depth == 0 || record.target <= ahead[depth - 1].target)) {
      ahead[depth++] = record;
      continue;
    }
    size_t spare = left - readThrough();
    if (!leadsOn(cursor, spare)) return false;
    left = spare + readThrough();
  }
  budget = left - readThrough();
  return depth == 0;
}

uint32_t _LUMAWLdbCountWords(const LUMAWEngineInfo& engine, const LdbWordList& list) {
  WordCursor cursor{engine, list};
  const size_t last = cursor.columnCount() - 1;  // nearly all blank, and so the shortest stream
  uint32_t count = 0;
  while (cursor.seek(last, count)) count = cursor.runEnd(last);
  return count;
}

}  // namespace zo

// Bit b of a word's byte stands for the alignments that have used b - 3 more keys than letters, or for the key that
// these come to next. Only so many edits can move a bit so far, which is why no shift lets one into another word's
// byte.
#include "ldb/edit_sieve.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zo {
namespace {

constexpr uint32_t kEveryByte = 0x01010101;
constexpr size_t kLevel = 3;  // the bit of as many keys as letters
static_assert(kMaxEditLimit == kLevel);

// The bit that no alignment reaches: in a column it marks a blank, and in the result a word that has passed.
constexpr size_t kMarkBit = 7;
constexpr uint8_t kMark = 1U << kMarkBit;

}  // namespace

// The alignments that are open for the words of one Lanes.
template <size_t kEdits>
class EditSieve::Alignments {
 public:
  // Before the first letter, edits can only have dropped keys.
  void start() {
    for (size_t edits = 0; edits <= kEdits; ++edits)
      reached_[edits] = Lanes{} + (((2U << edits) - 1) * kEveryByte << kLevel);
    halfSwapped_ = {};
  }

  // A blank meets no key. So a word that has ended runs out of edits, and gains no alignment that it did not have.
  void addLetters(Lanes met) {
    Lanes toEdit = reached_[0];
    reached_[0] &= met;
#pragma GCC unroll 3
    for (size_t edits = 1; edits <= kEdits; ++edits) {
      const Lanes before = reached_[edits];
      const Lanes extraLetter = toEdit >> 1;
      const Lanes droppedKey = reached_[edits - 1] << 1;
      const Lanes swapped = halfSwapped_[edits - 1] & met << 1;
      reached_[edits] = (before & met) | toEdit | extraLetter | droppedKey | swapped;
      halfSwapped_[edits - 1] = toEdit & met >> 1;
      toEdit = before;
    }
  }

  Lanes unedited() const { return reached_[0]; }
  Lanes withinLimit() const { return reached_[kEdits]; }
  bool isAnyOpen() const {
    const auto halves = std::bit_cast<std::array<uint64_t, 2>>(withinLimit());
    return (halves[0] | halves[1]) != 0;
  }

 private:
  std::array<Lanes, kEdits + 1> reached_;  // by the edits that they may have used
  std::array<Lanes, kEdits> halfSwapped_;  // by the edits before the swap: the last letter met the next key
};

EditSieve::EditSieve(const WordCursor& start, const PositionsByLetter& keysOf, size_t keyCount, size_t maxEdits,
                     std::optional<SearchIndex> index)
    : columns_{start}, keyCount_{keyCount}, maxEdits_{maxEdits}, index_{index} {
  for (size_t column = 0; column < std::min(keyCount + maxEdits + 1, kLdbMaxColumns); ++column) {
    for (size_t letter = 0; letter < kLdbMaxAlphabet; ++letter) {
      keysMet_[column][letter] = static_cast<uint8_t>(uint64_t{keysOf[letter]} << kLevel >> column & ~kMark);
    }
    keysMet_[column][start.blank()] = kMark;
  }
}

bool EditSieve::next(WordCursor& cursor) {
  do {
    const auto* passed = reinterpret_cast<const uint8_t*>(passed_.data());
    const void* mark = std::memchr(passed + (nextWord_ - blockStart_), kMark, blockEnd_ - nextWord_);
    if (mark != nullptr) {
      nextWord_ = blockStart_ + static_cast<uint32_t>(static_cast<const uint8_t*>(mark) - passed);
      return handOver(nextWord_++, cursor);
    }
  } while (sieveNextBlock());
  return false;
}

// Few words pass, so the cursor would have far to go in every column to read the letters again.
bool EditSieve::handOver(uint32_t word, WordCursor& cursor) const {
  const size_t place = word - blockStart_;
  const size_t count = knownColumns_[place / kLaneWords];
  std::array<LdbLetter, kLdbMaxColumns> known;
  // The columns that the sieve read from the index are read there again. Those it decoded keep what it decoded: a
  // damaged stream can send the decoding elsewhere than the index, and the word must be the one that the sieve passed.
  const size_t indexed = index_ ? index_->lettersOf(word, 0, known.data()) : 0;
  for (size_t column = 0; column < count; ++column) {
    if (column >= indexed || !index_->hasShortRuns(column)) known[column] = letters_[column][place];
  }
  return cursor.moveTo(word, {known.data(), std::max(count, indexed)});
}

bool EditSieve::sieveNextBlock() {
  nextWord_ = blockStart_ = blockEnd_;
  if (!columns_.seek(0, blockStart_)) return false;
  blockEnd_ += kBlockWords;
  switch (maxEdits_) {
    case 1: sieveBlock<1>(); break;
    case 2: sieveBlock<2>(); break;
    default: sieveBlock<3>(); break;
  }
  return true;
}

template <size_t kEdits>
void EditSieve::sieveBlock() {
  std::array<Alignments<kEdits>, kBlockLanes> block;
  for (Alignments<kEdits>& alignments : block) alignments.start();
  passed_ = {};

  // The words that stay open have a start in common, so they lie close together.
  LaneRange open{0, kBlockLanes};
  uint8_t known = 0;
  // Kept apart until the end, since the store of a byte might otherwise be taken to change the lanes.
  std::array<uint8_t, kBlockLanes> knownColumns = knownColumns_;
  for (size_t column = 0; column <= keyCount_ + kEdits && open.begin < open.end; ++column) {
    if (spreadColumn(column, open) && column == known) ++known;
    if (column + kEdits >= keyCount_) {
      const size_t allKeysUsed = kLevel + keyCount_ - column;
      const uint32_t completes = column == keyCount_ ? UINT32_MAX : 0;
      for (size_t i = open.begin; i < open.end; ++i) {
        const Lanes aligned = (block[i].withinLimit() << (kMarkBit - allKeysUsed)) & column_[i];
        const Lanes completed = (block[i].unedited() << (kMarkBit - kLevel)) & completes;
        passed_[i] |= (aligned | completed) & kMark * kEveryByte;
      }
    }

    uint32_t openLanes = 0;
    for (size_t i = open.begin; i < open.end; ++i) {
      block[i].addLetters(column_[i]);
      openLanes |= uint32_t{block[i].isAnyOpen()} << i;
      knownColumns[i] = known;
    }
    open = {static_cast<uint32_t>(std::countr_zero(openLanes)), static_cast<uint32_t>(std::bit_width(openLanes))};
  }
  knownColumns_ = knownColumns;
}

// Fills in column_, and letters_ unless the index gives them, for these lanes. False when the list has no letters for
// some of their words.
bool EditSieve::spreadColumn(size_t column, LaneRange lanes) {
  auto* const met = reinterpret_cast<uint8_t*>(column_.data());
  if (column >= columns_.columnCount()) {
    std::memset(met, kMark, kBlockWords);
    return false;
  }

  if (index_ && column < index_->columnCount() && index_->hasShortRuns(column)) return spreadIndexed(column, lanes);

  LdbLetter* const letters = letters_[column].data();
  const uint8_t* const keysMet = keysMet_[column].data();
  const uint32_t origin = blockStart_;
  const uint32_t first = origin + lanes.begin * kLaneWords;
  const uint32_t last = origin + lanes.end * kLaneWords;
  const auto spreadRun = [=](LdbLetter letter, uint32_t word, uint32_t end) {
    // One round serves for most runs; the next run overwrites what was too much.
    const Lanes keys = Lanes{} + keysMet[letter] * kEveryByte;
    const Lanes copies = Lanes{} + letter * kEveryByte;
    do {
      std::memcpy(met + (word - origin), &keys, kLaneWords);
      std::memcpy(letters + (word - origin), &copies, kLaneWords);
      word += kLaneWords;
    } while (word < end && word < last);
    return true;
  };
  if (columns_.visitRuns(column, first, last, spreadRun)) return true;

  const uint32_t listEnd = std::clamp(columns_.runEnd(column), first, last);
  std::memset(met + (listEnd - origin), 0, last - listEnd);
  return false;
}

// The same from the index, whose columns end where the list does. The letters stay there for the hand-over.
bool EditSieve::spreadIndexed(size_t column, LaneRange lanes) {
  auto* const met = reinterpret_cast<uint8_t*>(column_.data());
  const uint8_t* const keysMet = keysMet_[column].data();
  const LdbLetter* const source = index_->column(column);
  const uint32_t first = blockStart_ + lanes.begin * kLaneWords;
  const uint32_t last = blockStart_ + lanes.end * kLaneWords;
  const uint32_t listEnd = std::clamp(index_->wordCount(), first, last);

  // The pointers are kept apart from the members, which a byte store might otherwise change, and a lane's words go in
  // one stretch: a word then costs a load, a look-up and a store.
  uint8_t* out = met + (first - blockStart_);
  const LdbLetter* in = source + first;
  const size_t count = listEnd - first;
  const LdbLetter* const end = in + count;
  for (; end - in >= ptrdiff_t{kLaneWords}; in += kLaneWords, out += kLaneWords) {
#pragma GCC unroll 16
    for (size_t i = 0; i < kLaneWords; ++i) out[i] = keysMet[in[i]];
  }
  for (; in < end; ++in, ++out) *out = keysMet[*in];
  if (listEnd == last) return true;
  std::memset(out, 0, last - listEnd);
  return false;
}

}  // namespace zo

// Bit b of a word's byte stands for the alignments that have used b - 3 more keys than letters, or for the key that
// these come to next. Only so many edits can move a bit so far, which is why no shift lets one into another word's
// byte.
#include "ldb/edit_sieve.h"

#include <algorithm>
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

 private:
  std::array<Lanes, kEdits + 1> reached_;  // by the edits that they may have used
  std::array<Lanes, kEdits> halfSwapped_;  // by the edits before the swap: the last letter met the next key
};

EditSieve::EditSieve(const WordCursor& start, const PositionsByLetter& keysOf, size_t keyCount, size_t maxEdits)
    : columns_{start}, keyCount_{keyCount}, maxEdits_{maxEdits} {
  for (size_t column = 0; column < std::min(keyCount + maxEdits + 1, kLdbMaxColumns); ++column) {
    for (size_t letter = 0; letter < kLdbMaxAlphabet; ++letter) {
      keysMet_[column][letter] = static_cast<uint8_t>(uint64_t{keysOf[letter]} << kLevel >> column & ~kMark);
    }
    keysMet_[column][start.blank()] = kMark;
  }
}

std::optional<uint32_t> EditSieve::next() {
  do {
    const auto* passed = reinterpret_cast<const uint8_t*>(passed_.data());
    const void* mark = std::memchr(passed + (nextWord_ - blockStart_), kMark, blockEnd_ - nextWord_);
    if (mark != nullptr) {
      nextWord_ = blockStart_ + static_cast<uint32_t>(static_cast<const uint8_t*>(mark) - passed);
      return nextWord_++;
    }
  } while (sieveNextBlock());
  return std::nullopt;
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

  for (size_t column = 0; column <= keyCount_ + kEdits; ++column) {
    spreadColumn(column);
    if (column + kEdits >= keyCount_) {
      const size_t allKeysUsed = kLevel + keyCount_ - column;
      const uint32_t completes = column == keyCount_ ? UINT32_MAX : 0;
      for (size_t i = 0; i < kBlockLanes; ++i) {
        const Lanes aligned = (block[i].withinLimit() << (kMarkBit - allKeysUsed)) & column_[i];
        const Lanes completed = (block[i].unedited() << (kMarkBit - kLevel)) & completes;
        passed_[i] |= (aligned | completed) & kMark * kEveryByte;
      }
    }

    Lanes open{};
    for (size_t i = 0; i < kBlockLanes; ++i) {
      block[i].addLetters(column_[i]);
      open |= block[i].withinLimit();
    }
    if ((open[0] | open[1] | open[2] | open[3]) == 0) return;
  }
}

void EditSieve::spreadColumn(size_t column) {
  auto* const bytes = reinterpret_cast<uint8_t*>(column_.data());
  if (column >= columns_.columnCount()) {
    std::memset(bytes, kMark, kBlockWords);
    return;
  }

  const uint8_t* const keysMet = keysMet_[column].data();
  const uint32_t first = blockStart_;
  uint32_t filled = 0;
  columns_.visitRuns(column, first, blockEnd_, [&](LdbLetter letter, uint32_t start, uint32_t end) {
    // One store serves for most runs; the next run overwrites what was too much.
    std::memset(bytes + (start - first), keysMet[letter], sizeof(Lanes));
    filled = std::min(end - first, kBlockWords);
    if (end - start > sizeof(Lanes)) std::memset(bytes + (start - first), keysMet[letter], filled - (start - first));
    return true;
  });
  if (filled < kBlockWords) std::memset(bytes + filled, 0, kBlockWords - filled);  // the list has ended
}

}  // namespace zo

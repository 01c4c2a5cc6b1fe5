// Whether the first letters of a word can still be aligned with the keys within the edit limit, at a few instructions
// per letter. An edit is a substitution, an extra letter, a dropped key or a swap of neighbours, as for the scorer.
//
// No word that the scorer takes is lost. The scorer finds one of these same alignments, and its further rules (locked
// and fixed keys, primary letters, the first-letter filter) only forbid some. It counts a free character as an edit
// until it has accepted the word, and a completion within the limit is just so many extra letters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/search.h"

namespace zo {

// Bit b of a byte stands for the alignments that have used b - 3 more keys than letters. The top byte holds those
// within the limit, and each lower byte those with one more edit to spare, so an edit is a shift by a byte.
class EditBand {
 public:
  static constexpr EditBand start(size_t maxEdits) {
    EditBand band;
    band.reached_ = withDroppedKeys(kEveryByte << kLevel << 8 * (kMaxEditLimit - maxEdits));
    band.halfSwapped_ = 0;
    return band;
  }

  // `keys` is the set of the keys that allow the letter at `position`.
  constexpr void addLetter(size_t position, uint32_t keys) {
    const uint32_t met = static_cast<uint8_t>(uint64_t{keys} << kLevel >> position) * kEveryByte;
    const uint32_t edited = reached_ << 8;
    const uint32_t extraLetter = edited >> 1;
    reached_ = withDroppedKeys((reached_ & met) | edited | extraLetter | (halfSwapped_ & met << 1));
    halfSwapped_ = edited & met >> 1;
  }

  constexpr bool isAlive() const { return reached_ != 0; }

  // With an edit to spare, any letter may come next.
  constexpr bool hasSpareEdit() const { return reached_ << 8 != 0; }

  // Without one, the letter at `position` must meet one of these keys: the next of an alignment, or the other of a
  // swap.
  constexpr uint32_t awaitedKeys(size_t position) const {
    return static_cast<uint32_t>(uint64_t{(reached_ >> 24) | (halfSwapped_ >> 25)} << position >> kLevel);
  }

  // Whether the letters so far can use up exactly the keys. The two counts differ by the edit limit at most.
  constexpr bool aligns(size_t letters, size_t keys) const {
    return (reached_ >> (24 + kLevel + keys - letters) & 1) != 0;
  }

 private:
  static constexpr uint32_t kEveryByte = 0x01010101;
  static constexpr uint32_t kLevel = 3;  // the bit of as many keys as letters
  static_assert(kMaxEditLimit == 3);

  static constexpr uint32_t withDroppedKeys(uint32_t reached) {
    reached |= reached << 9;
    return reached | reached << 18;
  }

  uint32_t reached_;
  uint32_t halfSwapped_;  // the last letter met the next key, and the swap is paid for
};

}  // namespace zo

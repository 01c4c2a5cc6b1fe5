// The endings that fit the end of the input, arranged so that a stem meets only those that can complete it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/fixed_list.h"
#include "lum/engine.h"

class LUMAWLdbHCLinkTables {
 public:
  struct Ending {
    uint16_t wordId;
    uint16_t firstLetter;  // in the pool
    uint16_t length;
  };

  // `found` holds the endings spelled backwards, in rising order of the required keys that they account for.
  LUMAWLdbHCLinkTables(const LUMAWEngineInfo& engine, const LUMAWSelLstInfo& found);

  // False when no ending has this link. Links that are equal modulo the bitmap's size cannot be told apart.
  bool mayLink(uint16_t value) const { return (links_[value / 8 % links_.size()] >> (value % 8) & 1) != 0; }

  // The most required keys that any ending accounts for.
  size_t mostKeys() const { return mostKeys_; }

  // The endings that account for `fewest` to `most` required keys; `fewest` is at least 1, `most` at most mostKeys().
  std::span<const Ending> withKeys(size_t fewest, size_t most) const;

  // How many of its positions were optional for the first ending that reached so far into the input.
  size_t stretch(size_t positions) const { return stretch_[positions - 1]; }

  std::span<const zo::LdbLetter> letters(const Ending& ending) const {
    return {pool_.data() + ending.firstLetter, ending.length};
  }

 private:
  void enter(const LUMAWEngineInfo& engine, const LUMAWPrivWordInfo& ending);

  std::array<uint8_t, 1024> links_{};
  zo::FixedList<Ending, 256> endings_{};
  zo::FixedList<zo::LdbLetter, 2816> pool_{};
  size_t mostKeys_ = 0;
  std::array<uint16_t, zo::kLdbMaxKeys + 1> firstWithMoreKeys_{};
  std::array<uint8_t, zo::kLdbMaxKeys + 1> stretch_{};
};

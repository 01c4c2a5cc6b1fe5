// Small things that all the user stores do with words.
#pragma once

#include <algorithm>

#include "base/symbols.h"
#include "lum/shared.h"

namespace zo {

// Where a list weighs probabilities, a stored word starts as a one-in-four chance; evidence for it adds bonuses.
inline constexpr float kStoredWordProb = 1073741824.0f;
inline constexpr float kStoredWordBonus = 1048576.0f;

// Hands a word to a caller whose buffer is known to be large enough.
inline void copyOut(SymbView word, LUMSYMB* buffer, uint16_t* length) {
  *length = static_cast<uint16_t>(word.copy(buffer, word.size()));
}

// Compares without regard to case, by the rules of either of two languages.
class CaseRules {
 public:
  // With a single language selected, the rules are those of `alone`.
  CaseRules(const Languages& languages, uint32_t alone)
      : first_{languages.hasSecondary() ? languages.dwPrimaryLdbNum : alone},
        second_{languages.hasSecondary() ? languages.dwSecondaryLdbNum : alone} {}

  bool alike(LUMSYMB a, LUMSYMB b) const {
    return _LUM_SymToLower(a, first_) == _LUM_SymToLower(b, first_) ||
           _LUM_SymToLower(a, second_) == _LUM_SymToLower(b, second_);
  }
  bool alike(SymbView a, SymbView b) const {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [this](LUMSYMB x, LUMSYMB y) { return alike(x, y); });
  }

  bool isOrLowersTo(LUMSYMB symb, LUMSYMB other) const {
    return symb == other || _LUM_SymToLower(symb, first_) == other || _LUM_SymToLower(symb, second_) == other;
  }
  bool isOrFlipsTo(LUMSYMB symb, LUMSYMB other) const {
    return symb == other || _LUM_SymToOther(symb, first_) == other || _LUM_SymToOther(symb, second_) == other;
  }

 private:
  uint32_t first_;
  uint32_t second_;
};

}  // namespace zo

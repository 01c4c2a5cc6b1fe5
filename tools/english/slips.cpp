#include "english/slips.h"

#include <cmath>

#include "base/symbols.h"
#include "english/english.h"

namespace zo::writer {
namespace {

// About one tap in fifty lands on a given neighbour of its key. Changing what was typed right is worse than leaving a
// slip, so the slip has to be ten times as likely.
constexpr double kSlipRate = 0.02;
constexpr double kOdds = 10;

// A key is two places wide, which lets the rows be staggered.
constexpr SymbView kRows[] = {u"q w e r t y u i o p",  //
                              u" a s d f g h j k l",   //
                              u"   z x c v b n m"};

Word neighboursOf(char16_t letter) {
  Word neighbours;
  for (size_t row = 0; row < std::size(kRows); ++row) {
    const size_t place = kRows[row].find(letter);
    if (place == SymbView::npos) continue;
    const auto take = [&](size_t from, size_t reach) {
      if (from >= std::size(kRows)) return;
      const size_t first = std::min(place - std::min(place, reach), kRows[from].size());
      neighbours += kRows[from].substr(first, place + reach + 1 - first);
    };
    take(row - 1, 1);
    take(row, 2);
    take(row + 1, 1);
  }
  std::erase_if(neighbours, [&](char16_t symb) { return symb == u' ' || symb == letter; });
  return neighbours;
}

}  // namespace

Word keysOf(Word word) {
  std::erase(word, u'\'');
  _LUM_SymbsToLower(word, kEnglish);
  return word;
}

Slips::Slips(const Corpus& corpus) {
  for (const Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed) continue;
    float& best = logProbs_.try_emplace(keysOf(term.text), term.logProb).first->second;
    best = std::max(best, term.logProb);
  }
}

bool Slips::explain(const Term& term) const {
  const double threshold = term.logProb + std::log(kOdds / kSlipRate);
  const Word keys = keysOf(term.text);
  for (size_t place = 0; place < keys.size(); ++place) {
    Word aimedAt = keys;
    for (const char16_t neighbour : neighboursOf(keys[place])) {
      aimedAt[place] = neighbour;
      const auto word = logProbs_.find(aimedAt);
      if (word != logProbs_.end() && word->second > threshold) return true;
    }
  }
  return false;
}

}  // namespace zo::writer

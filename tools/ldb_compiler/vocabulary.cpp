#include "ldb_compiler/vocabulary.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/symbols.h"

namespace zo::writer {
namespace {

// The engine offers the first words when it has nothing better to predict, and its rules test low indexes.
constexpr size_t kFallbackPredictions = 3;
constexpr size_t kExactlyRanked = 128;

// The engine treats the first twentieth of the list as frequent, so a band has to end there.
constexpr size_t kFrequentShare = 20;
constexpr size_t kBandEnds[] = {256, 512, 1024, 2048, 8192, 16384, 32768};

template <typename Predicate>
size_t omitWordsIf(Corpus& corpus, Predicate unfit) {
  size_t count = 0;
  for (Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed || !unfit(term.text)) continue;
    term.role = Role::Omitted;
    ++count;
  }
  return count;
}

Word mostUsedSymbols(const Corpus& corpus) {
  std::map<char16_t, double> uses;
  for (const Term& term : corpus.vocabulary) {
    if (term.role != Role::Listed) continue;
    for (const char16_t symb : term.text) uses[symb] += std::exp(double{term.logProb});
  }
  Word symbols;
  for (const auto& [symb, use] : uses) symbols.push_back(symb);
  std::stable_sort(symbols.begin(), symbols.end(), [&](char16_t a, char16_t b) { return uses[a] > uses[b]; });
  return symbols.substr(0, kMaxRealSymbols);
}

WordIds byFrequency(const Corpus& corpus) {
  const std::vector<Term>& terms = corpus.vocabulary;
  WordIds ids;
  for (WordId id = 0; id < terms.size(); ++id) {
    if (terms[id].role == Role::Listed) ids.push_back(id);
  }
  std::stable_sort(ids.begin(), ids.end(), [&](WordId a, WordId b) { return terms[a].logProb > terms[b].logProb; });

  const auto startsWithLetter = [&](WordId id) { return isAlphaSymb(terms[id].text.front()); };
  for (auto place = ids.begin(); place != ids.begin() + std::min(kFallbackPredictions, ids.size()); ++place) {
    const auto word = std::find_if(place, ids.end(), startsWithLetter);
    if (word != ids.end()) std::rotate(place, word, word + 1);
  }
  return ids;
}

}  // namespace

OmittedWords omitUnfitWords(Corpus& corpus) {
  OmittedWords omitted;
  omitted.tooLong = omitWordsIf(corpus, [](const Word& word) { return word.size() > kMaxColumns; });
  omitted.unstorable =
      omitWordsIf(corpus, [](const Word& word) { return !std::all_of(word.begin(), word.end(), isStorable); });
  const Word alphabet = mostUsedSymbols(corpus);
  omitted.rareSymbols =
      omitWordsIf(corpus, [&](const Word& word) { return word.find_first_not_of(alphabet) != word.npos; });
  return omitted;
}

// Strict frequency order would leave the columns almost without runs, and runs are what makes the search fast. So
// the words are sorted alphabetically within bands of frequency, which keeps each index near its true rank.
WordIds orderWords(const Corpus& corpus, uint32_t ldbNum) {
  WordIds ids = byFrequency(corpus);

  // Capitalised words go behind the others: among them, they would cut up the runs of the first column.
  const auto sortKey = [&](WordId id) {
    const SymbView text = corpus.vocabulary[id].text;
    return std::pair{!text.empty() && _LUM_SymIsUpper(text.front(), ldbNum), text};
  };

  std::set<size_t> bandEnds{std::begin(kBandEnds), std::end(kBandEnds)};
  bandEnds.insert({ids.size() / kFrequentShare, ids.size()});
  size_t start = kExactlyRanked;
  for (const size_t end : bandEnds) {
    if (end <= start || end > ids.size()) continue;
    std::stable_sort(ids.begin() + start, ids.begin() + end,
                     [&](WordId a, WordId b) { return sortKey(a) < sortKey(b); });
    start = end;
  }
  return ids;
}

}  // namespace zo::writer

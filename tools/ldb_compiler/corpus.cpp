/*
 * Collects a vocabulary with its back-off model and computes probabilities from it. Sources add
 * terms and fill the histories first; `finish` then sorts the successors, which the binary search
 * in `logProb` relies on, and settles how sentence ends are represented.
 */
#include "ldb_compiler/corpus.h"

#include <algorithm>

namespace zo::writer {

// The id is the place in the vocabulary, so terms must not be moved or removed later. A repeated
// text gets a second id.
WordId Corpus::addTerm(const Word& text, float logProb) {
  Term term{text, logProb};
  if (text == u"<s>") term = {u".", logProb, Role::ContextOnly};
  if (text == u"<NUM>") term.role = Role::ContextOnly;
  if (text == u"</s>" || text == u"<unk>" || text == u"<UNK>") term.role = Role::Omitted;
  vocabulary.push_back(term);
  return static_cast<WordId>(vocabulary.size() - 1);
}

void Corpus::finish() {
  for (auto& [words, history] : histories) {
    std::stable_sort(history.successors.begin(), history.successors.end(),
                     [](const Successor& a, const Successor& b) { return a.word < b.word; });
  }

  // Models never predict the start of a sentence, but there is one for every end, and the engine knows it as the
  // context only when the full stop is a word.
  const auto find = [&](const Word& text, Role role) {
    return std::find_if(vocabulary.begin(), vocabulary.end(),
                        [&](const Term& term) { return term.text == text && term.role == role; });
  };
  const auto start = find(u".", Role::ContextOnly);
  if (start == vocabulary.end()) return;
  if (const auto end = find(u"</s>", Role::Omitted); end != vocabulary.end()) start->logProb = end->logProb;
  // Adding a term can move the vocabulary in memory, so `start` must not be used after this.
  if (find(u".", Role::Listed) == vocabulary.end()) addTerm(u".", start->logProb);
}

// Tries the longest history first and drops its oldest word each time. If "a b" is known but not
// followed by the word, with a back-off of -0.5, and "b" likewise with -0.3, a word of -6 gets
// -6.8. An unknown history costs nothing.
float Corpus::logProb(std::u32string_view history, WordId word) const {
  float logBackoff = 0;
  for (; !history.empty(); history.remove_prefix(1)) {
    const auto found = histories.find(WordIds{history});
    if (found == histories.end()) continue;
    const auto& successors = found->second.successors;
    const auto next = std::lower_bound(successors.begin(), successors.end(), word,
                                       [](const Successor& successor, WordId id) { return successor.word < id; });
    if (next != successors.end() && next->word == word) return logBackoff + next->logProb;
    logBackoff += found->second.logBackoff;
  }
  return logBackoff + vocabulary[word].logProb;
}

// Each word is judged by all those before it, and an empty sequence gives 0.
float Corpus::logProb(std::u32string_view sequence) const {
  float sum = 0;
  for (size_t i = 0; i < sequence.size(); ++i) sum += logProb(sequence.substr(0, i), sequence[i]);
  return sum;
}

}  // namespace zo::writer

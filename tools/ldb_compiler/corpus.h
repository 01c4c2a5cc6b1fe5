// A language as its sources describe it: a vocabulary and a back-off n-gram model, before any limit of the image
// format applies. Probabilities and weights are natural logarithms.
#pragma once

#include <unordered_map>

#include "ldb_writer/language.h"

namespace zo::writer {

using WordId = char32_t;  // a place in the vocabulary
using WordIds = std::u32string;

enum class Role : uint8_t {
  Listed,       // goes into the word list
  ContextOnly,  // stands before other words but is never offered: the start of a sentence, a number
  Omitted,      // only takes its share of the probability
};

struct Term {
  Word text;
  float logProb = 0;
  Role role = Role::Listed;
};

// What is known to follow a sequence of words.
struct History {
  std::vector<Successor> successors;  // by word id, ascending
  float logBackoff = 0;
};

struct Corpus {
  std::vector<Term> vocabulary;
  std::unordered_map<WordIds, History> histories;  // by their words in reading order
  uint8_t order = 1;

  // Adds a word, reading the markers <s>, </s>, <unk> and <NUM> for what they stand for.
  WordId addTerm(const Word& text, float logProb);

  // Call once all n-grams are in.
  void finish();

  float logProb(std::u32string_view history, WordId word) const;
  float logProb(std::u32string_view sequence) const;
};

}  // namespace zo::writer

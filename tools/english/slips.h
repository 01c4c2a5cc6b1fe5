// The engine never corrects taps that spell a listed word, however rare it is. So a rare word one key away from a
// common one does more harm than good: "Os" keeps "is" from being corrected far more often than anyone means osmium.
#pragma once

#include "ldb_compiler/corpus.h"

namespace zo::writer {

// The letters that are tapped for a word. The engine supplies capitals and apostrophes by itself.
Word keysOf(Word word);

class Slips {
 public:
  explicit Slips(const Corpus& corpus);

  // Whether taps that spell this word were nearly always aimed at another one, on a QWERTY keyboard.
  bool explain(const Term& term) const;

 private:
  std::unordered_map<Word, float> logProbs_;  // of the likeliest word that these keys spell
};

}  // namespace zo::writer

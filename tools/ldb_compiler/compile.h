// From a corpus to a finished image.
#pragma once

#include "ldb_compiler/vocabulary.h"

namespace zo::writer {

struct CompileOptions {
  uint32_t ldbNum = 0x0109;
  size_t maxBytes = 4'000'000;  // n-grams are pruned to fit
  std::vector<Substitution> substitutions;
};

struct Compiled {
  Language language;
  Bytes image;
  OmittedWords omitted;

  // A few lines for whoever runs the tool.
  std::string summary() const;
};

// Throws std::invalid_argument when there are no words, or the words alone do not fit.
Compiled compile(Corpus corpus, const CompileOptions& options);

}  // namespace zo::writer

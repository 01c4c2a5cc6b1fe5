// The English corpus. A trigram model of conversation gives the words and their probabilities; a spelling dictionary
// weeds that vocabulary, gives each word its natural case, and adds the words that are too rare for the model.
#pragma once

#include "ldb_compiler/corpus.h"

namespace zo::writer {

inline constexpr uint32_t kEnglish = 0x0109;

Corpus readEnglish(const std::string& trigramPath, const std::string& dictionaryPath);

}  // namespace zo::writer

// What is already known about a word that is to be learned: which language it belongs to and how far it is trusted.
#pragma once

#include "learning/model/block.h"
#include "lum/engine.h"

namespace zo::dlm {

inline constexpr Level kLevelUnknown = -99;

struct WordFacts {
  LdbNum language = 0;  // 0: no language is selected
  Level level = kLevelUnknown;
  Slot slot = kNoWord;  // of its record in the built-in category, where one was found
  // Whether it has such a record, in any language.
  bool isExplicit = false;
  bool isDeleted = false;
  bool isInHostCategory = false;
};

// Weighs the model's records against the databases of both languages and the host's word list. Only a scan may credit
// the word to a language that is not selected.
WordFacts _LUMAW_DLM_ClassifyWord(LUMAWEngineInfo& engine, SymbView word, bool isScan);

}  // namespace zo::dlm

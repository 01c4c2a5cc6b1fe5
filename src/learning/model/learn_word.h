// Learning one word: the path that every typed, scanned, edited or added word takes into the model.
#pragma once

#include "learning/model/block.h"
#include "learning/model/model.h"
#include "learning/model/tokens.h"

namespace zo::dlm {

struct LearnedWord {
  Slot slot = kNoWord;  // also when the word was refused, or unlearned altogether
  LdbNum language = 0;  // 0 when it was refused before a language was chosen
  TrimmedToken token;
};

// The caller has made room. `forAnyLanguage` is for explicit words only.
LearnedWord _LUMAW_DLM_LearnWord(LUMAWEngineInfo& engine, SymbView token, const Lesson& lesson, bool atSentenceStart,
                                 bool forAnyLanguage = false);

}  // namespace zo::dlm

// From a token, a run of text between spaces, to the word in it that is worth learning.
#pragma once

#include "learning/model/model.h"
#include "lum/engine.h"
#include "lum/ldb.h"

namespace zo::dlm {

// The first token of the text, which then starts behind it; empty when there is none.
SymbView takeToken(SymbView& text);

struct TrimmedToken {
  SymbView word;  // empty when the token holds none
  // How many units of punctuation were stripped at each end.
  size_t leading = 0;
  size_t trailing = 0;
};

// Strips the punctuation around the word, unless the token is known or meaningful with it.
TrimmedToken _LUMAW_DLM_TrimToken(LUMAWEngineInfo& engine, LdbNum language, SymbView token, LearnOrigin origin);

// Numbers, web addresses and drawn-out words are learned only where the user, or a host that is asked, vouches for
// them.
bool _LUMAW_DLM_IsUnlearnable(const LUMAWEngineInfo& engine, LdbNum language, SymbView word, LearnOrigin origin,
                              bool asksHost);

// Looks like markup, a path or a formula.
bool _LUMAW_DLM_IsJunkWord(SymbView token);

// Digits and punctuation only, with at least one digit.
bool isNumeric(SymbView token);

bool hasPunctuationAtAnEnd(SymbView token);

LdbLookup findInDatabase(LUMAWEngineInfo& engine, LdbNum language, SymbView word);

}  // namespace zo::dlm

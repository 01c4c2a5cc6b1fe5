// Where sentences begin and end, judged from the text before the cursor.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// Whether a word that follows `text` should start with a capital.
bool _LUM_IsAutoCapContext(const LUMWordSymbInfo& wordSymb, SymbView text);

// Whether `text`, trailing whitespace aside, is empty or ends in a line break or in a mark that opens or ends a
// sentence.
bool _LUM_EndsAtSentenceBreak(SymbView text, uint32_t language);

}  // namespace zo

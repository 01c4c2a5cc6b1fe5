// Questions about the input as a whole.
#pragma once

#include "lum/word_symb.h"

namespace zo {

// The only symbol that a position can be, keys of other kinds apart; 0 when it offers several.
LUMSYMB soleSymb(const LUMSymbInfo& position);

bool _LUM_HasTraceSymbs(const LUMWordSymbInfo& wordSymb);
bool _LUM_HasAmbiguousSymbs(const LUMWordSymbInfo& wordSymb);

// These two hold for an empty word.
bool _LUM_AllTraceSymbs(const LUMWordSymbInfo& wordSymb);
bool _LUM_AllSymbsUnambiguous(const LUMWordSymbInfo& wordSymb);

// There are letters, and all of them are shifted.
bool _LUM_ExplicitSymbsShifted(const LUMWordSymbInfo& wordSymb);

// There are positions, and each can only be one digit.
bool _LUM_AllSymbsDigits(const LUMWordSymbInfo& wordSymb);

// The two words before this one were traced, and this one is not.
bool _LUM_LastTwoWordsTraced(const LUMWordSymbInfo& wordSymb);

bool _LUM_SymbHasSpaceAlternative(const LUMWordSymbInfo& wordSymb, size_t position);

// The input is one of the long sequences that make the list show diagnostic words.
bool _LUM_IsSettingsDiagSequence(const LUMWordSymbInfo& wordSymb);
bool _LUM_IsMagicStringDiagSequence(const LUMWordSymbInfo& wordSymb);

// The key of the current page that holds `symb` or its lower case, preferring one whose first symbol it is; null when
// there is none. Answers are cached in the record.
const LUMKDBKey* _LUM_FindKeyOfSymb(LUMWordSymbInfo& wordSymb, LUMSYMB symb);

}  // namespace zo

// Tests of a token's shape, by which the engine decides whether it is a word worth keeping.
#pragma once

#include "lum/types.h"

namespace zo {

// Not empty, and only digits.
bool _LUM_AreAllDigits(SymbView token);

// Holds NUL, whitespace, an unassigned unit or a function-key symbol.
bool _LUM_HasNonWordSymb(SymbView token);

// Starts like a web address.
bool _LUM_HasListedPrefix(SymbView token);

bool _LUM_IsPhoneNumberLike(SymbView token);
bool _LUM_IsTagOrMention(SymbView token);

// One symbol four times in a row, as in "soooo".
bool _LUM_HasFourRepeats(SymbView token);

// An emoticon, or nothing but punctuation.
bool _LUM_IsSymbolicToken(SymbView token);

}  // namespace zo

// Capitals by gesture. Going above the keyboard after a key shifts that key's letter; a loop or scribble up there
// shifts the whole word.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// Raises the letters of the match's word path, and returns a cost that grows with how odd the capitals look.
float _RKCSearchDB_ApplyWordCase(const WordMatch& match);

}  // namespace zo

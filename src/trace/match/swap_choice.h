// Whether a key that does not fit was drawn before its predecessor or after its successor.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// The neighbour with which the current key, which is not the word's first, should change places, if any.
SwapMark chooseSwap(const WordMatch& match);

}  // namespace zo

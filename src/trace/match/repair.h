// Traces are often drawn with two letters in the wrong order or with one left out. When a key does not fit, the word's
// working keys are changed to suit, within a budget, and the match is wound back to before the change.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// True when the keys were changed. Otherwise the IP is to be passed, unless the word has been abandoned.
bool _RKCSearchDB_HandleSpecialIP(WordMatch& match);

}  // namespace zo

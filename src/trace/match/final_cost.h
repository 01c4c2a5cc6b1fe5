// Turns what the steps booked for a word into one cost. It is a product, so a word must do well on every count: how
// near the trace came to its keys, how well the directions between them agree, and how little was skipped or repaired.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// For a match that has placed every key. Writes the word path's costs, unless the word fails after all.
bool completeMatch(WordMatch& match);

}  // namespace zo

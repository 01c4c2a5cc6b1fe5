// Decides how the current key relates to the current IP. The key is tried at the IP, then on the stretch into it; when
// it lies on neither, the IP is passed or the word is sent for repair.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// Sets `matchState`. A key that was placed becomes the anchor for the next.
void _RKCSearchDB_AlignKeys(WordMatch& match);

}  // namespace zo

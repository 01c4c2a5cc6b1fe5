// Matches one word against the trace. The word's keys and the trace's IPs are walked together: each step aligns the
// current key with the current IP, books the outcome, pays for it, and moves on in the word, the trace or both.
#pragma once

#include "trace/match/search_db.h"
#include "trace/word_path.h"

namespace zo {

// True when the word fits; the path's costs are then valid. Gestures for capitals recase its letters either way.
bool _RKCSearchDB_MatchWord(const RKCSearchDB& searchDB, RKCWordPath& path);

}  // namespace zo

// The questions that the alignment asks about the keys and IPs ahead, so that the current key takes no place that a
// later key needs, and no poor place when a better one is coming. "The key" and "the IP" are the current ones.
#pragma once

#include <optional>

#include "trace/match/match_state.h"

namespace zo {

// For a key that fits at the IP.

// It should rather take the next IP.
bool nextIPBeatsThisIP(const KeyWindow& w);
// The next key, which fits here too, has nowhere else to go.
bool nextKeyHasOnlyThisIP(const KeyWindow& w);
// The next key, which fits here too, fits at least as well further on.
bool nextKeyCanDoWithoutIP(const KeyWindow& w);

// For a key that fits on the stretch into the IP.

// It should rather take the next IP, which no later key wants.
bool nextIPBeatsThisStretch(const KeyWindow& w);
// The stretch after the IP passes it more closely, and the next key does not hold it back.
bool nextStretchIsCloser(const KeyWindow& w);
bool repeatedKeyCanWaitForNextIP(const KeyWindow& w);
// The stretch spells the keys after it, as if it were not in the word.
bool _RKCSearchDB_TestMissingKey(const WordMatch& match);

// For a key that has found no place.

// The next key fits at the IP, and what follows it fits beyond.
bool wordGoesOnWithoutKey(const KeyWindow& w);
bool keyMayComeLater(const KeyWindow& w);
// The IP is a keyless one, and the key fits beyond it.
bool _RKCSearchDB_CheckFlags(const KeyWindow& w);

// The IP is an Exit, and the key belongs after the excursion.
bool _RKCSearchDB_CheckExitIP(const WordMatch& match);

// What follows from the next key's fitting at the IP, if anything does.
std::optional<MatchState> _RKCSearchDB_TestNextKeyAtIP(const WordMatch& match);

}  // namespace zo

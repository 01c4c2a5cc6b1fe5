// Fixes where on the trace the current key lies, and tests the way there from the previous key. Either key may have a
// second place, to which it moves when that explains the way and its first does not.
#pragma once

#include "trace/match/match_state.h"

namespace zo {

// Places the key as `state` says. On true, `matchState`, `place`, `alt` and `turnFactor` are ready to be committed;
// the state may have changed with the place. The previous key is rebooked at once when it moves.
bool _RKCSearchDB_AlignPass1(WordMatch& match, MatchState state);

// Where the stretch into an IP comes nearest to a key. It is entered and left at the strongest bend near there.
KeyPlace _RKCSearchDB_GetIPRefPoint(const RKCSearchDB& searchDB, const RKCIPData& ip, uint8_t key);

// How a key of the window fits at the current IP, and how the current key fits on the stretch into an IP.
PlaceFit fitAtIP(const KeyWindow& window, int ahead);
PlaceFit fitOnStretch(const IPFit& end, uint8_t key);

}  // namespace zo

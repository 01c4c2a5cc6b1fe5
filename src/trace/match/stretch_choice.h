// For a key that fits both at the current IP and on the stretch into it. A trace often passes over one key on its way
// to a turn that belongs to a later one.
#pragma once

#include <optional>

#include "trace/match/match_state.h"

namespace zo {

// Puts the key on the stretch, passes the IP or omits the key; without a verdict the key may have the IP.
std::optional<MatchState> _RKCSearchDB_AlignPass3(WordMatch& match);

}  // namespace zo

// A doubled letter often shows as several IPs in a row on one key. This decides how many of them the key takes, while
// leaving to the next two keys the IPs that those need.
#pragma once

#include <cstdint>

#include "trace/match/match_state.h"

namespace zo {

// True when the current key has been placed over the current IP and `ipsAhead` more.
bool _RKCSearchDB_AlignPass2(WordMatch& match);

// Places a key over the current IP and so many more, in `place` and `loopFit`. False when it does not fit at one of
// them; the place's point and its two ends then describe the IPs before that one.
bool _RKCSearchDB_AlignKeyToPath(WordMatch& match, uint8_t key, int furtherIPs);

}  // namespace zo

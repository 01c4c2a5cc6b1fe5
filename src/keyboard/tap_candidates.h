// Which keys of the current page a tap may have meant, and how likely each one is.
#pragma once

#include "base/fixed_list.h"
#include "keyboard/tap.h"

namespace zo {

// The spare entry serves the area outside all keys while the keys are weighed.
using TapCandidates = FixedList<LUMKDBTapCandidate, kMaxAlternatives + 1>;

// At most kMaxAlternatives keys, the best first; none when the tap is far from all of them.
TapCandidates _LUMKDB_TapCandidates(const LUMKDBInfo& kdb, const LUMKDBTapInfo& tap);

}  // namespace zo

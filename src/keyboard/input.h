// Key presses and taps: their way through one or two keyboards into the word, in either input mode.
#pragma once

#include "keyboard/tap.h"

namespace zo {

// Processes a tap that is already in page units. `functionKey` receives 0, or the function key that was hit in place
// of adding anything. Noting the edit as an addition is left to the caller.
LUMStatus _LUMKDB_TapToSymbs(LUMKDBInfo& kdb, LUMKDBTapInfo tap, uint8_t listIndex, LUMSYMB& functionKey);

}  // namespace zo

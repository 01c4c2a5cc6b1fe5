// Playing the recorded input of a word through the ordinary input paths, on the keyboards of that time, so that its
// positions get the same alternatives again.
#pragma once

#include "lum/keyboard.h"

namespace zo {

// Replaces the input. Whether or not that succeeds, the selected keyboards and their geometry are put back.
LUMStatus _LUMKDB_ReplayInput(LUMKDBInfo& kdb, const LUMInputHistoryEntry& entry);

}  // namespace zo

// Finds runs of IPs that stay on one key: a loop, a wiggle, a pause and then a turn. A doubled letter may take them
// all.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// Marks the run that starts at this position of the search DB's list, and returns how many IPs follow in it.
int _RKCIPTable_CalcMultipleCounts(const RKCIPTable& table, int position);

}  // namespace zo

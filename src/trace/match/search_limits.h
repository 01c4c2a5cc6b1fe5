// The last pass over a finished trace. Only now is its speed known, and with it how far from a key the finger may have
// strayed; the per-key values of its IPs are revised to fit.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// Works on the lists that the search DB has taken over.
void _RKCIPTable_CalcSearchLimits(RKCIPTable& table);

}  // namespace zo

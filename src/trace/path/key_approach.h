// Where the trace comes nearest to a key between two IPs. Most letters of a word make no turn of their own and are
// matched there.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// Fills the key's entry in each of the approach arrays of `ip`.
void _RKCIPTable_CalcKeyLimits(const RKCIPTable& table, const RKCIPData& prev, RKCIPData& ip, uint8_t key,
                               LimitPass pass);

}  // namespace zo

// Offering a new IP to the table. The detectors report late and too often, so an IP is first put in its place along
// the trace and then weighed against its neighbours.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// False when the IP was dropped or merged into a neighbour, and for the scratch record.
bool _RKCIPTable_InsertIP(RKCIPTable& table, RKCIPData& ip);

}  // namespace zo

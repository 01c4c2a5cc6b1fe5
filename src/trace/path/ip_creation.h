// Creating the next IP. A long way since the previous one is first searched for places where the trace crosses itself
// or bulges: the detectors miss a key that was rounded gently, and a Crossing IP marks it.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// A new IP on a sample of the trace being drawn, not yet inserted. Any Crossing IPs before it already are.
RKCIPData& _RKCIPTable_Rebuild(RKCIPTable& table, IPType type, int sample);

// Creates an IP and offers it to the table.
void emitIP(RKCIPTable& table, IPType type, int sample);

}  // namespace zo

// How well each key fits each IP. It is worked out once per trace, so that matching a word only reads tables.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

// Moves a key's distance from an end of the trace toward a nearer approach, by one part in so many.
constexpr int pulledToward(int approach, int distance, int parts) {
  return (approach + (parts - 1) * distance) / parts;
}

// The distance of every key from the IP, unless it is known.
void _RKCIPTable_CalcInitialDistances(const RKCIPTable& table, RKCIPData& ip);

// The approach of every key on the stretch between two IPs, unless it is known for this pass.
void _RKCIPTable_CalcLimits(const RKCIPTable& table, RKCIPData& prev, RKCIPData& ip, LimitPass pass);

// The cost of one key at the IP, after completing the stretches to whichever neighbours it has.
void _RKCIPTable_CalcPairDistances(const RKCIPTable& table, RKCIPData& ip, RKCIPData* prev, RKCIPData* next,
                                   uint8_t key, LimitPass pass);

// All of the above while the trace is drawn. The last IP waits for its successor unless it ends the trace.
void _RKCIPTable_CalcIPDistances(RKCIPTable& table, int index);
void _RKCIPTable_CalcPendingIPs(RKCIPTable& table);

}  // namespace zo

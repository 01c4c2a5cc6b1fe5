// The rules that thin a noisy stream of detections out to a short, well-spaced list of IPs.
#pragma once

#include "trace/path/ip_table.h"

namespace zo {

enum class IPVerdict : bool { Drop, Keep };

// The gap in the table where a new IP is to go.
struct IPSlot {
  RKCIPTable& table;
  RKCIPData& ip;
  int index;

  RKCIPData& prev() const { return *table.pIPTable[index - 1]; }
  RKCIPData* next() const { return table.find(index); }  // only an IP that was detected late has one
  bool followsPenDown() const { return index == 1; }

  void deletePrev() {
    _RKCIPTable_DeleteIP(table, prev());
    --index;
  }
};

// Weighs an IP against its neighbours, which may be weakened, moved or deleted. There must be one before it.
IPVerdict thinOut(IPSlot& slot);

// Makes a turn count for less, once.
void _RKCIPTable_WeakenTurnIP(RKCIPData& turn);

inline constexpr float kWeakeningFactor = 0.67f;

}  // namespace zo

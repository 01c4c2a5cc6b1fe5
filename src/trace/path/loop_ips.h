// Turns a detected loop into a DoubleLetter IP, and at pen-up sees to it that each has an IP for both of its letters.
#pragma once

#include "trace/path/ip_table.h"
#include "trace/path/loop_detector.h"

namespace zo {

struct LoopShape {
  int size;  // the longer side of its box
  float sideRatio;
  float weight;
};

// Records the loop that has just ended, or lengthens the previous one where it goes on circling the same key.
void recordLoop(RKCIPTable& table, const LoopDetector& found, const LoopShape& shape, bool penUp);

// Adds LoopKey IPs to loops that have too few IPs, and dissolves those that still do.
void resolveLoops(RKCIPTable& table);

}  // namespace zo

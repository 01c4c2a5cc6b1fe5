// The latest trace as the keyboard understood it, in screen units, for tools that draw it.
#pragma once

#include <span>

#include "lum/keyboard.h"

namespace zo {

struct KeyPathPoint {
  uint32_t dwX;
  uint32_t dwY;
  uint32_t dwWeight;
  uint8_t bSubPosition;
};

// Where the anchors lie of the trace that the word ends in. There must be room for kMaxWordLength of them.
LUMStatus _LUMKDB_GetLastTrace(LUMKDBInfo* kdb, std::span<LUMTracePoint_s> anchors, uint32_t& count);

// The points in the keyboard's trace buffer. There must be room for kMaxFilteredTracePoints of them.
LUMStatus _LUMKDB_GetLastTraceDbg(LUMKDBInfo* kdb, std::span<KeyPathPoint> points, uint32_t& count);

}  // namespace zo

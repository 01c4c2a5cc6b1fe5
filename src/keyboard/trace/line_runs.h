// The first and largest reduction of a trace: every run of nearly collinear samples becomes its two ends.
#pragma once

#include "keyboard/trace/points.h"

namespace zo::keypath {

// A trace as the host delivers it.
struct HostTrace {
  std::span<const LUMTracePoint_s> samples;
  const uint32_t* times;  // one for each sample, or null
};

// Fills the keyboard's trace buffer, in screen units. Samples for which it has no room are left out.
void reduceToLineRuns(LUMKDBInfo& kdb, const HostTrace& host);

}  // namespace zo::keypath

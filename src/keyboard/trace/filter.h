// Reduces the host's dense samples to a short polyline, on which everything later works.
#pragma once

#include "keyboard/trace/line_runs.h"

namespace zo::keypath {

// Fills the keyboard's trace buffer with places in page units, and their times.
void _LUMKDB_FilterTracePoints(LUMKDBInfo& kdb, const HostTrace& host);

}  // namespace zo::keypath

// From the key path of a trace to positions of the word. Each point is entered as a tap, so traced positions have
// their alternatives as typed ones do.
#pragma once

#include "lum/keyboard.h"

namespace zo::keypath {

// Enters the key path in the keyboard's trace buffer. After a failure the positions added so far stay.
LUMStatus _LUMKDB_KeyPathToSymbs(LUMKDBInfo& kdb, float traceLength, uint8_t listIndex);

}  // namespace zo::keypath

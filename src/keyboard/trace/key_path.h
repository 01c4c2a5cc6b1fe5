// The key path of a trace: one point for each key that the finger crossed, in order, with the ends and corners marked
// as anchors, and each point knowing whether it opens a position of the word or only widens the one before it.
#pragma once

#include "lum/keyboard.h"

namespace zo::keypath {

// Turns the freshly filtered points in the keyboard's trace buffer into their key path. Returns the length of the
// trace in page units.
float _LUMKDB_TraceToKeyPath(LUMKDBInfo& kdb);

}  // namespace zo::keypath

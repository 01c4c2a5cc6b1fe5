// Filtering leaves long segments. These passes put points back on them where the keys call for one. They work on the
// keyboard's trace buffer, and insert nothing once it is full.
#pragma once

#include "keyboard/trace/points.h"

namespace zo::keypath {

// A point for every key that a segment crosses: on the segments with an end that is near no key, or on all of them.
void _LUMKDB_InsertCrossedKeysNoKey(LUMKDBInfo& kdb);
void _LUMKDB_InsertCrossedKeysAll(LUMKDBInfo& kdb);

// Gives every point that is no anchor its key distance, and a companion wherever the path comes closer to its key.
void _LUMKDB_InsertKeyClosestPoints(LUMKDBInfo& kdb);

}  // namespace zo::keypath

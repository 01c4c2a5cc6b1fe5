// What the keyboard file formats share with the builder calls that they end in.
#pragma once

#include "lum/keyboard.h"

namespace zo {

inline constexpr float kDefaultProtectedFraction = 0.8f;

// Refuses a null or uninitialised record, and any call from outside the load callback.
LUMStatus _LUMKDB_CheckLoadState(const LUMKDBInfo* kdb);

}  // namespace zo

// Building the engine inside gIMEInfo.
#pragma once

#include "lum/status.h"
#include "zo/facade.h"

namespace zo::host {

// Clears the state and starts a bare word engine in it. `function` is the caller's name in the log.
LUMStatus restartWordEngine(const char* function);

}  // namespace zo::host

// The touch model's block, which app_db keeps byte for byte as "stm_dump".
#pragma once

#include "zo/facade.h"

namespace zo::host {

// Attaches the saved model, or an empty one. May give a LUMStatus.
LUM_API ZoStatus STMStart();

}  // namespace zo::host

// Bringing the list up to date with the input. A build starts from the stem that the build before it left, so every
// input length that changed is built in turn, shortest first.
#pragma once

#include "lum/engine.h"

namespace zo {

// Forgets the earlier builds and takes the input as built, with the reselected word, if any, as the stem of each key.
void _LUMAWSelLstPrepareReselect(LUMAWEngineInfo& engine);

}  // namespace zo

// Keeping the model within its fixed tables: it forgets before it learns, so that learning never fails for room.
#pragma once

#include "lum/learned_model.h"

namespace zo::dlm {

// Makes room for this many words of any length, each with a new n-gram in both tables.
void _LUMAW_DLM_MakeRoom(ModelState& model, size_t additions);

}  // namespace zo::dlm

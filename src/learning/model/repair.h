// Taking content from outside into use: a block that the host kept, or one that an import has filled.
#pragma once

#include "lum/learned_model.h"

namespace zo::dlm {

// Deletes damaged word records with their n-grams, and restores the order of the rest. The block's frame must be sound.
void _LUMAW_DLM_RepairContent(ModelState& model);

}  // namespace zo::dlm

// Learning from whole texts, such as the user's messages. The model remembers a hash of each, so that a text that is
// offered again, here or on another device, can be skipped.
#pragma once

#include "lum/learned_model.h"

namespace zo::dlm {

// True when the text was known already.
bool _LUMAW_DLM_NoteScannedSpan(ModelState& model, uint32_t textHash);

}  // namespace zo::dlm

// The questions that the model asks the host. Without a request callback, every answer is no.
#pragma once

#include "lum/learned_model.h"

namespace zo::dlm {

// Whether the host allows a word to be learned. A word that it declined lately is not asked about again.
bool _LUMAW_DLM_RequestLearnConfirmation(ModelState& model, SymbView word, uint16_t language);

// Whether the host deleted words to make room for one of this category and language.
bool requestRoom(ModelState& model, uint16_t category, uint16_t language);

// Afterwards no word that the host was asked about can be learned by its id.
void forgetAskedWords(ModelState& model);

}  // namespace zo::dlm

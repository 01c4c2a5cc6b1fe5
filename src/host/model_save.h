// Starting the learned model from its files, and saving it to them. A save first reads every file that owes the model
// words, keeps aside what must not be lost, and only then writes; once written, the files whose words it holds are
// settled (user_files.h).
#pragma once

#include "zo/facade.h"

namespace zo::host {

// Attaches a model with the best content that there is. It fails only if not even an empty one can be had.
LUM_API ZoStatus DLMStart();

}  // namespace zo::host

// Moving the words of an old user dictionary into the learned model, once per device. The old file goes only after all
// its words are in the model and the model is durably saved. One that the engine judges damaged, or whose words do not
// all fit, becomes "udb.bak" once the words that it could give are saved. One that could not be read stays as it is:
// the next save of the model reads it first, and else the next start.
#pragma once

#include <cstdint>

#include "zo/facade.h"

namespace zo::host {

// Ends with a model attached, filled or not. It fails only if not even an empty one can be had.
LUM_API ZoStatus DLMStart_UDB();

// Fails while the model lacks the words of the old file that this start left, and these cannot be read yet either. The
// model must not be saved meanwhile: the next start would take the saved model for a finished migration and never read
// the file again.
ZoStatus holdBackSaveOfModel();
// Once the model that holds the old file's words is saved, the file goes, or aside.
void settleOldFile();
void forgetOldWords();  // at each start
// Where start-up could not tell whether the model has a file, the old file may be due to move: the model is not saved
// until a later look tells.
void awaitLookAtModelFiles();

// Its stages. The engine refuses the model while the dictionary is attached, so it is started afresh in between.
LUM_API ZoStatus mallocUDB(LUMSYMB** buffer, int32_t size);
LUM_API LUMStatus DLM_UDB_ReZoInit();
LUM_API ZoStatus DLM_UDB_DLMStart_Empty();
// Takes words joined by "|", and gives how many of them the model lacks then.
LUM_API int32_t DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length);

}  // namespace zo::host

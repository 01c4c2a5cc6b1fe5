// Moving the words of an old user dictionary into the learned model, once per device. The old file goes only after all
// its words are in the model and its export is durable. One that the engine judges damaged, or whose words do not all
// fit, becomes "udb.bak" once the words that it could give are saved. One that could not be read, or whose words could
// not be saved, stays as it is, and the next start migrates it again.
#pragma once

#include <cstdint>

#include "zo/facade.h"

namespace zo::host {

// Ends with a model attached, filled or not. It fails only if not even an empty one can be had.
LUM_API ZoStatus DLMStart_UDB();

// Fails while this start left the old file for the next one without its words in the
// model. The model must not be saved meanwhile: the next start would take the saved model for a finished migration and
// never read the file again.
ZoStatus holdBackSaveOfModel();
void forgetOldWords();  // at each start

// Its stages. The engine refuses the model while the dictionary is attached, so it is started afresh in between.
LUM_API ZoStatus mallocUDB(LUMSYMB** buffer, int32_t size);
LUM_API LUMStatus DLM_UDB_ReZoInit();
LUM_API ZoStatus DLM_UDB_DLMStart_Empty();
// Takes words joined by "|". Gives the result of saving them, or then ZO_ERR_GENERAL when not all are in the model.
LUM_API ZoStatus DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length);

}  // namespace zo::host

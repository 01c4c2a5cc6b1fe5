// Moving the words of an old user dictionary into the learned model, once per device. The old file goes only after all
// its words are in the model and its export is durable; else it stays as "udb.bak".
#pragma once

#include <cstdint>

#include "zo/facade.h"

namespace zo::host {

// Ends with a model attached, filled or not. It fails only if not even an empty one can be had.
LUM_API ZoStatus DLMStart_UDB();

// Its stages. The engine refuses the model while the dictionary is attached, so it is started afresh in between.
LUM_API ZoStatus mallocUDB(LUMSYMB** buffer, int32_t size);
LUM_API LUMStatus DLM_UDB_ReZoInit();
LUM_API ZoStatus DLM_UDB_DLMStart_Empty();
// Takes words joined by "|". Gives the result of saving them, or then ZO_ERR_GENERAL when not all are in the model.
LUM_API ZoStatus DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length);

}  // namespace zo::host

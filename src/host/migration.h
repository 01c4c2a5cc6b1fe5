// Moving the words of an old user dictionary into the learned model, once per device. The old file goes only after all
// its words are in the model and the model is durably saved. One that the engine judges damaged, or whose words do not
// all fit, becomes "udb.bak" once the words that it could give are saved. One that could not be read is owed: the
// next save of the model reads it once no model file is owed, and else moves it to a kept name that every start reads.
#pragma once

#include <cstdint>
#include <optional>

#include "zo/facade.h"

namespace zo::host {

// Whether the old dictionary is to move into the model: only while no model file was ever saved beside it. None when a
// look at a model file's name fails, unless the listing of their folder shows that nothing is there.
std::optional<bool> dictionaryIsDue();

// Ends with a model attached, filled or not, with the model's owed copies read before the old words. It fails only if
// not even an empty one can be had. Start-up only: the start saves the model once it is over.
LUM_API ZoStatus DLMStart_UDB();

// Old words join beneath the whole model, so both of these read them only while no model file is owed; until then they
// wait where they lie. Before a save, once the model's owed files are read again: the copies that the start left, and
// the dictionary that could not be read, once the model is attached.
void readOwedDictionary();
// At start-up, once the model's files and their copies are read: the copies of the dictionary that earlier runs could
// not read.
void readOwedDictionaryCopies();

// Its stages. The engine refuses the model while the dictionary is attached, so it is started afresh in between.
LUM_API ZoStatus mallocUDB(LUMSYMB** buffer, int32_t size);
LUM_API LUMStatus DLM_UDB_ReZoInit();
LUM_API ZoStatus DLM_UDB_DLMStart_Empty();
// Takes words joined by "|", and gives how many of them the model lacks then.
LUM_API int32_t DLM_UDB_addWordsToDLM(const LUMSYMB* list, int32_t length);

}  // namespace zo::host

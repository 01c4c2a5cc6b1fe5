// Entry points whose owners are still to come: one line each, with the includes they need.
// clang-format off
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define PENDING __attribute__((weak))

#include "lum/types.h"

// Write each as `PENDING Result zo::name(Args) { return {}; }`, below the header that declares it.


#include "trace/entries.h"
#include "trace/entries.h"




#include "lum/engine.h"
#include "lum/keyboard.h"
PENDING LUMStatus LUMKDB_Load_TextKDB(LUMKDBInfo*, uint16_t, const uint8_t*, uint32_t, uint32_t*) { return LUMSTATUS_ERROR; }
PENDING LUMStatus LUMAWNoteWordDone(LUMAWEngineInfo*, const LUMSYMB*, uint32_t, uint32_t) { return {}; }
PENDING LUMStatus LUMAWReselectWord(LUMAWEngineInfo*, LUMKDBInfo*, const LUMSYMB*, uint16_t, uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return LUMSTATUS_ERROR; }
PENDING LUMStatus LUMAWSelLstSelWord(LUMAWEngineInfo*, uint8_t, uint8_t) { return {}; }
LUM_API PENDING LUMStatus LUMAWSmartEditorCheckText(LUMAWEngineInfo*, LUMKDBInfo*, const LUMSYMB*, uint32_t) { return LUMSTATUS_ERROR; }
LUM_API PENDING LUMStatus LUMAWSmartEditorFindNextError(LUMAWEngineInfo*, LUMKDBInfo*, uint32_t*, uint16_t*, uint8_t*, uint8_t*) { return LUMSTATUS_ERROR; }
LUM_API PENDING LUMStatus LUMAWSmartEditorSelListGetWord(LUMAWEngineInfo*, uint8_t, LUMAWWordInfo*) { return LUMSTATUS_ERROR; }

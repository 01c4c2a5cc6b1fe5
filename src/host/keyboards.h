// The two keyboard slots: filling them from files, and serving the keyboard module from them.
#pragma once

#include <cstdint>

#include "lum/keyboard.h"
#include "zo/state.h"

namespace zo::host {

ZoStatus loadKeyboardText(VEL_KDBInfo& slot, uint32_t kdbNum);

// Starts the keyboard module afresh on the first pages of the keyboards in the slots.
LUMStatus restartKeyboard();

LUM_API ZoStatus registerKYRKDB(uint32_t first, uint32_t second, uint8_t smartTouch, float protectedFraction);

// The load callback, and the two loaders between which it chooses by the keyboard's number.
LUM_API LUMStatus LUMKDBLoad(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum);
LUM_API LUMStatus Load_TextKDB(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum);
LUM_API LUMStatus Load_ConfigKDB(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum);

// Declines to time multitap sequences: the application ends them itself.
LUM_API LUMStatus LUMAWHandle_KDB_Request(LUMKDBInfo* keyboard, LUMWordSymbInfo* wordSymb, LUMKDBRequest* request);

}  // namespace zo::host

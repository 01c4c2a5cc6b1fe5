// The host's own keyboard format: one page, as lines of comma-separated fields.
//
//   keyboard,<language>,<sub-language>,<width>,<height>
//   Key,<id>,<type>,<left>,<top>,<right>,<bottom>,<count>,<symbol>|<symbol>|...
//
// Languages and symbols are hexadecimal, the rest is decimal. Lines of any other kind are ignored.
#pragma once

#include <cstdint>

#include "lum/keyboard.h"

namespace zo::host {

// Replays the text of gKdbInfo[slot] to the page builder. A bad key is logged and left out; any other fault gives
// LUMSTATUS_READ_DB_FAIL.
LUM_API LUMStatus Load_ConfigKDBinner(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum, int slot);

}  // namespace zo::host

// Short names for the records that the engine's calls take.
//
// The facade's helpers are exported like the facade itself. They are declared LUM_API in the headers of this folder,
// which is why they take pointers and lengths.
#pragma once

#include "zo/state.h"

namespace zo::host {

inline constexpr LUMAWEngineInfo* kEngine = &gIMEInfo.engine;
inline constexpr LUMWordSymbInfo* kWordSymb = &gIMEInfo.wordSymb;
inline constexpr LUMKDBInfo* kKeyboard = &gIMEInfo.keyboard;

inline constexpr int32_t kNoMdbType = -1;

// The names in the log of the two model blocks, and of the indexes of the images.
inline constexpr char kModelBlockName[] = "gIMEInfo.pDLMInfo";
inline constexpr char kTouchBlockName[] = "gIMEInfo.pSTMInfo";
inline constexpr char kIndexBlockName[] = "gLdbInfo[i].pbIndexBuff";

// Gives the model blocks back, zeroes the records and empties the slots. `function` is the caller's name in the log.
void clearState(const char* function);

}  // namespace zo::host

// Starting the word engine, choosing its languages, locking a list word into the input, and the host's word list.
#pragma once

#include <cstdint>

#include "lum/engine.h"
#include "lum/status.h"
#include "lum/types.h"

struct LUMWordSymbInfo;

namespace zo {

inline constexpr uint8_t kMinListSize = 16;
inline constexpr uint8_t kMaxListSize = 32;

}  // namespace zo

// Binds a handle to a shared record and that to the input. With `reset` 0, a shared record that is already initialised
// is joined: it keeps its settings, languages and stores, and `wordSymb` and `listSize` are not looked at. The handle
// always loses its callbacks.
LUM_API LUMStatus LUMAWSysInit(LUMAWEngineInfo* engine, LUMAWSharedInfo* shared, LUMWordSymbInfo* wordSymb,
                               uint8_t reset, uint8_t listSize, uint32_t hostValue);

// Lets a host verify that it was compiled with the engine's sizes. The first sixteen go to LUM_CheckCompileParameters.
// A value that differs is corrected and sets its bit in the result, the last five from bit 17 on; a null pointer sets
// all bits.
LUM_API uint32_t LUMAWCheckCompileParameters(uint8_t* u8Size, uint8_t* u16Size, uint8_t* u32Size, uint8_t* uintSize,
                                             uint8_t* s8Size, uint8_t* s16Size, uint8_t* s32Size, uint8_t* intSize,
                                             uint8_t* symbSize, uint8_t* boolSize, uint8_t* floatSize,
                                             uint8_t* statusSize, uint8_t* ldbNumSize, uint8_t* timeSize,
                                             uint16_t* symbInfoSize, uint32_t* wordSymbInfoSize, uint8_t* maxWordLength,
                                             uint8_t* maxSubstitutionLength, uint16_t* wordInfoSize,
                                             uint16_t* engineInfoSize, uint32_t* sharedInfoSize);

// Selects the primary language and, unless 0, a secondary one. (0, 0) lets go of the database images.
LUM_API LUMStatus LUMAWLdbSetLanguage(LUMAWEngineInfo* engine, uint32_t primary, uint32_t secondary);
// `secondary` may be null while only one language is selected.
LUM_API LUMStatus LUMAWLdbGetLanguage(LUMAWEngineInfo* engine, uint32_t* primary, uint32_t* secondary);
// The language that the word in progress is taken to be in.
LUM_API LUMStatus LUMAWLdbGetActiveLanguage(LUMAWEngineInfo* engine, uint32_t* active);

// Questions answered with 1 or 0; a bad record gives 0.
LUM_API uint8_t LUMAWSys_Init_OK(LUMAWEngineInfo* engine);
LUM_API uint8_t LUMAWSys_LDB_OK(LUMAWEngineInfo* engine);
LUM_API uint8_t LUMAWIsNextWordPredictionSupported(LUMAWEngineInfo* engine);
// Whether list entry `index` attaches to the word before the cursor without a space.
LUM_API uint8_t LUMAWShouldRemoveSpaceBeforeWord(LUMAWEngineInfo* engine, uint8_t index);

// Makes list entry `index` the input, so that further keys extend that word.
LUM_API LUMStatus LUMAWLockWord(LUMAWEngineInfo* engine, uint8_t index);

// The host's word list (MDB), whose words are offered beside those of the databases.
LUM_API LUMStatus LUMAWRegisterMDB(LUMAWEngineInfo* engine, LUMAWMdbCallback callback);
LUM_API LUMStatus LUMAWUnregisterMDB(LUMAWEngineInfo* engine);

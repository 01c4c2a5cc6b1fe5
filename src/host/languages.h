// The two language slots. Each holds a whole database on the heap for as long as its language is selected.
#pragma once

#include <cstdint>

#include "lum/engine.h"
#include "zo/facade.h"

namespace zo::host {

// The only language for which the user's own substitutions are in use: English, given without a sub-language.
inline constexpr uint32_t kUserSubstitutionLanguage = 9;

// The read callback.
LUM_API LUMStatus LUMAWLdbReadData(LUMAWEngineInfo* engine, const uint8_t** data, uint32_t* size);

// Fills the slots and selects their languages. The arguments are those of Zo_SetLanguage.
LUM_API ZoStatus registerKYRLDB(const uint32_t* ids, const int* descriptors, const int32_t* offsets,
                                const int32_t* lengths);

// The size of the user's substitution store for a language. For one that has none, it switches the store off.
LUM_API uint16_t loadASDBFile(uint32_t language);

}  // namespace zo::host

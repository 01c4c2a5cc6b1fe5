// What the engine knows about a single symbol, and the checks with which a host makes sure of its build.
#pragma once

#include "lum/types.h"

enum LUMSymbClass : uint8_t {
  LUM_SYMB_CLASS_WHITE = 0,       // controls and separators
  LUM_SYMB_CLASS_PUNCT = 1,       // punctuation and signs
  LUM_SYMB_CLASS_DIGIT = 2,       // numbers
  LUM_SYMB_CLASS_ALPHA = 3,       // letters, marks, format characters, private use
  LUM_SYMB_CLASS_UNASSIGNED = 4,  // surrogates too
};

// Bit (unit % 8) of byte (unit / 8) tells whether a unit belongs to the set.
LUM_API const std::array<uint8_t, 8192> _LUM_pbFreeCharTable;  // spaces, punctuation, digits and marks: may be left out
LUM_API const std::array<uint8_t, 8192> _LUM_pbEnclosingCharTable;  // brackets and quotation marks

// A number per script: 0 none, 1 common to all scripts, 2 Latin, 3 Greek, 4 Cyrillic, and so on.
LUM_API const std::array<uint8_t, 65536> _LUM_pbScriptCharTable;

LUM_API LUMSYMB LUMSymToLower(LUMSYMB symb, uint32_t language);
LUM_API LUMSYMB LUMSymToUpper(LUMSYMB symb, uint32_t language);
LUM_API LUMSYMB LUMSymToOther(LUMSYMB symb, uint32_t language);
LUM_API uint8_t LUMSymIsUpper(LUMSYMB symb, uint32_t language);
LUM_API uint8_t LUMSymIsLower(LUMSYMB symb, uint32_t language);
LUM_API uint8_t LUMGetSymbolClass(LUMSYMB symb);
LUM_API uint8_t LUMIsFunctionKeySymbol(LUMSYMB symb);

// Compares the caller's sizes with the engine's. Each one that differs is corrected and sets its bit in the result;
// a null pointer gives 0xFFFFFFFF.
LUM_API uint32_t LUM_CheckCompileParameters(uint8_t* u8Size, uint8_t* u16Size, uint8_t* u32Size, uint8_t* uintSize,
                                            uint8_t* s8Size, uint8_t* s16Size, uint8_t* s32Size, uint8_t* intSize,
                                            uint8_t* symbSize, uint8_t* boolSize, uint8_t* floatSize,
                                            uint8_t* statusSize, uint8_t* ldbNumSize, uint8_t* timeSize,
                                            uint16_t* symbInfoSize, uint32_t* wordSymbInfoSize);

// Writes the version text, without a terminator, into a buffer of at least 100 units.
LUM_API LUMStatus LUMGetCodeVersion(LUMSYMB* buffer, uint32_t bufferLength, uint16_t* length);

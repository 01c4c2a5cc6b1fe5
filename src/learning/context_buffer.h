// Keeping the context buffer, which the host fills with LUMAWFillContextBuffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lum/engine.h"

namespace zo {

// LUMAWFillContextBuffer for an engine that has been checked, with which it cannot fail.
void fillContext(LUMAWEngineInfo& engine, SymbView beforeCursor);
inline void breakContext(LUMAWEngineInfo& engine) { fillContext(engine, {}); }

// Makes a committed word, of at most 64 symbols, the nearest context word and appends it to the context text.
void _LUMAWContextPushWord(LUMAWEngineInfo& engine, SymbView word);

// Identifies the context by its nearest `count` words. 0 for more words than the buffer has.
uint32_t _LUMAWHashContextWords(const LUMAWEngineInfo& engine, size_t count = kContextWordCount);

}  // namespace zo

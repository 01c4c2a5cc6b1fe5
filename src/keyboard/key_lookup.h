// Finding a key by its id, by a point or by a symbol.
#pragma once

#include "lum/keyboard.h"

namespace zo {

// Null when there is none.
const LUMKDBKey* keyWithId(const LUMKDBPage& page, uint16_t keyId);
const LUMKDBKey* keyContaining(const LUMKDBPage& page, uint32_t x, uint32_t y);

struct PagePoint {
  uint32_t x;
  uint32_t y;
};

// On the current page; (0, 0) when it has no such key.
PagePoint _LUMKDB_KeyCentreById(const LUMKDBInfo& kdb, uint16_t keyId);

struct KeyAtPoint {
  const LUMKDBKey* key;  // null when none was found
  uint16_t keyId;        // then kNoKeyId, kKeyIdOffPage or kKeyIdShiftZone
};

// The key of the current page under a point of a trace, or else one that is within half a key of it.
KeyAtPoint _LUMKDB_KeyAtPoint(const LUMKDBInfo& kdb, float x, float y);

// Makes the page current and finds the key that carries `symb`, preferring one that has it as its first symbol.
LUMStatus _LUMKDB_FindKeyBySymb(LUMKDBInfo& kdb, LUMSYMB symb, PageId page, bool firstSymbolOnly, uint16_t& keyId);

}  // namespace zo

// The stores that keep a user's words in memory supplied by the host: the user and reorder dictionary (RUDB), the
// auto-substitution store (ASDB) and the context store (CDB).
#pragma once

#include <cstdint>

#include "lum/status.h"
#include "lum/types.h"

struct LUMAWEngineInfo;

// Makes a change to a store's image in the engine's place, so that the host can mirror it. The pointers name the last
// byte of each range, and the ranges may overlap. The result is ignored.
using LUMAWDBWriteCallback = LUMStatus (*)(LUMAWEngineInfo* engine, uint8_t* lastTo, const uint8_t* lastFrom,
                                           uint32_t count);

// Each store is a byte image that starts with its own size.
struct LUMAWRUDBInfo;
struct LUMAWASDBInfo;
struct LUMAWCDBInfo;

namespace zo {

// How far the enumeration of auto-substitutions has come: the user's entries first, then the language database's.
struct SubstitutionCursor {
  uint32_t dwEntryOffset;  // of the user entry returned last, in the image; 0: none
  uint16_t wLdbEntry;      // 1 + the index of the database entry returned last; 0: none
};

struct UserStores {
  // The attached images; null for a store that is not attached.
  LUMAWRUDBInfo* pRUDBInfo;
  LUMAWASDBInfo* pASDBInfo;
  LUMAWCDBInfo* pCDBInfo;

  uint32_t dwUDBEnumOffset;  // of the user word that LUMAWUDBGetWord returned last, in the image; 0: none
  SubstitutionCursor sASDBCursor;
};

}  // namespace zo

// The handle that every word-engine call takes first: one client's callbacks and its link to the shared state.
#pragma once

#include <cstdint>

#include "lum/shared.h"
#include "lum/status.h"
#include "lum/types.h"

// Hands out the host's word list one word at a time: writes at most `maxLength` symbols and counts `index` up, or
// fails when there are no more words. `index` is 0 at the start of each walk; `inputLength` is how many symbols the
// engine is trying to match.
using LUMAWMdbCallback = LUMStatus (*)(LUMAWEngineInfo* engine, uint32_t request, uint16_t inputLength,
                                       uint16_t maxLength, LUMSYMB* word, uint16_t* length, uint32_t* index);

// The only request that the engine makes of a word list.
inline constexpr uint32_t LUMAW_MDB_GET_ALL_WORDS = 2;

struct LUMAWEngineInfo {
  uint32_t dwHostValue;  // kept for the host
  uint16_t wInitMarker;
  LUMAWSharedInfo* pShared;

  LUMAWMdbCallback pfMdbCallback;  // null while no word list is registered
  LUMAWLdbReadCallback pfLdbReadCallback;
  // Without its write callback, a store is written directly.
  LUMAWDBWriteCallback pfRUDBWriteCallback;
  LUMAWDBWriteCallback pfCDBWriteCallback;
  LUMAWDBWriteCallback pfASDBWriteCallback;
  LUMAWConvertSymbCallback pfConvertSymb;
  void* pConvertSymbInfo;

  // The database image that the read callback supplied last.
  const uint8_t* pLdbData;
  uint32_t dwLdbSize;
  zo::LdbNum dwImageLdbNum;   // its number; a joined handle may since have made another one current
  uint16_t wLdbLoadedMarker;  // kInitMarker once it has passed the load checks

  // For a handle that has passed _LUMAWSysCheckInit.
  LUMWordSymbInfo& wordSymb() const { return *pShared->pWordSymbInfo; }
};
static_assert(zo::kIsPlainRecord<LUMAWEngineInfo>);

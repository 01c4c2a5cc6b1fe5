// The candidate pool as a whole: its layout, its two halves, and emptying it.
#pragma once

#include <cstdint>

#include "lum/engine.h"
#include "lum/shared.h"

namespace zo {

inline LUMAWSelLstInfo& activeList(LUMAWSharedInfo& shared) { return *shared.storage.pSelLst; }
inline const LUMAWSelLstInfo& activeList(const LUMAWSharedInfo& shared) { return *shared.storage.pSelLst; }

inline constexpr uint32_t kFullCapacity = 0;  // asks for as many slots as a half may have

// Gives the first half `requested` slots and, with `split`, the second half the rest.
// The first half becomes active; it must be reset before use.
void _LUMAWSelLstInitStorage(LUMAWEngineInfo& engine, uint32_t requested, bool split);

// Empties the active list. Its build modes, bHasUserWord and iAddCount stay.
void _LUMAWSelLstReset(LUMAWEngineInfo& engine);

// Lengthens the list by one entry and returns its position. Every entry is added through here, so that a reset
// knows how far the list reached: it clears only those slots.
inline uint32_t growList(LUMAWSelLstInfo& list) {
  const uint32_t position = list.dwCount++;
  if (list.dwCount > list.dwReachedCount) list.dwReachedCount = list.dwCount;
  return position;
}

// LUMSTATUS_ERROR when that half is active already, or there is no second half.
LUMStatus _LUMAWSelLstUseSecondHalf(LUMAWEngineInfo& engine);
LUMStatus _LUMAWSelLstUseFirstHalf(LUMAWEngineInfo& engine);

// Whether errors are weighed against probability, where the other modes rank by kind of match first.
inline bool _LUMAWSelLstModeIs3Or4(const LUMAWSharedInfo& shared) {
  const LUMAWSelLstInfo& list = activeList(shared);
  return list.dwBuildMode == BuildMode::ByScore || list.dwBuildMode == BuildMode::Endings ||
         list.dwBuildModeBase == BuildMode::ByScore;
}

}  // namespace zo

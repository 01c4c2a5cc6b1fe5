// The keyboard's input modes. In ambiguous mode every press makes a position with alternatives; in multitap mode
// repeated presses cycle through a key's symbols. Discrete mode, which goes with either, leaves out the neighbours.
#pragma once

#include "lum/keyboard.h"

namespace zo {

inline bool inAmbiguousMode(const LUMKDBInfo& kdb) { return (kdb.dwStateBits & kKdbAmbiguousMode) != 0; }
inline bool inMultitapMode(const LUMKDBInfo& kdb) { return (kdb.dwStateBits & kKdbMultitapMode) != 0; }
inline bool takesBestKeyOnly(const LUMKDBInfo& kdb) {
  return (kdb.dwStateBits & (kKdbDiscreteMode | kKdbMultitapMode)) != 0;
}

inline void _LUMKDB_SetAmbigModeFlags(LUMKDBInfo& kdb) {
  kdb.dwStateBits = (kdb.dwStateBits & ~kKdbMultitapMode) | kKdbAmbiguousMode;
}
inline void _LUMKDB_SetMultiTapModeFlags(LUMKDBInfo& kdb) {
  kdb.dwStateBits = (kdb.dwStateBits & ~kKdbAmbiguousMode) | kKdbMultitapMode;
}

inline bool isMultitapOpen(const LUMKDBInfo& kdb) { return (kdb.dwStateBits & kKdbMultitapOpen) != 0; }
inline void closeMultitapSequence(LUMKDBInfo& kdb) { kdb.dwStateBits &= ~kKdbMultitapOpen; }

// Shift lasts for one position, or for one multitap sequence. Caps lock stays.
inline void releaseShift(LUMKDBInfo& kdb) { kdb.pWordSymbInfo->dwStateBits &= ~kStateShift; }

}  // namespace zo

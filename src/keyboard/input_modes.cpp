#include "keyboard/input_modes.h"

#include "keyboard/page_cache.h"

using namespace zo;

LUMStatus LUMKDB_SetAmbigMode(LUMKDBInfo* kdb, uint16_t firstPageNum, uint16_t secondPageNum) {
  if (const LUMStatus status = LUMKDB_SetPageNum(kdb, firstPageNum, secondPageNum)) return status;
  _LUMKDB_SetAmbigModeFlags(*kdb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_SetMultiTapMode(LUMKDBInfo* kdb, uint16_t firstPageNum, uint16_t secondPageNum) {
  if (const LUMStatus status = LUMKDB_SetPageNum(kdb, firstPageNum, secondPageNum)) return status;
  _LUMKDB_SetMultiTapModeFlags(*kdb);
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_SetRegionalMode(LUMKDBInfo* kdb) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  kdb->dwStateBits &= ~kKdbDiscreteMode;
  return LUMSTATUS_NONE;
}

LUMStatus LUMKDB_SetDiscreteMode(LUMKDBInfo* kdb) {
  if (const LUMStatus status = _LUMKDB_CheckInfo(kdb)) return status;
  kdb->dwStateBits |= kKdbDiscreteMode;
  return LUMSTATUS_NONE;
}

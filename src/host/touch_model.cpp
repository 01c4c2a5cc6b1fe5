#include "host/touch_model.h"

#include <cstring>

#include "host/files.h"
#include "host/heap.h"
#include "host/start_up.h"
#include "host/state.h"

namespace zo::host {
namespace {

constexpr char kDumpFile[] = "stm_dump";

}  // namespace

ZoStatus STMStart() {
  const uint32_t size = gIMEInfo.dwSTMSize = LUMSmartTouchGetDataSize();
  releaseBlock({__func__, kTouchBlockName}, gIMEInfo.pSTMInfo);
  HeapBlock block{{__func__, kTouchBlockName}, size};
  if (!block) return ZO_ERR_NO_MEMORY;

  int32_t read = 0;
  if (const ZoStatus status = loadDB_NoDef(kDumpFile, block.data(), size, &read);
      status != ZO_OK || std::cmp_not_equal(read, size)) {
    kLog.warning("[STMStart] Can not load STM dump file successfully, ignore it. (status=%d)", status);
    std::memset(block.data(), 0, size);
  }
  if (const LUMStatus status = LUMSmartTouchInit(kWordSymb, block.data<LUMSmartTouchInfo>(), size)) {
    kLog.error("[STMStart] LUMSmartTouchInit failed. (status=%d)", status);
    return status;
  }
  gIMEInfo.pSTMInfo = block.keep<LUMSmartTouchInfo>();
  return ZO_OK;
}

}  // namespace zo::host

using namespace zo::host;

ZoStatus Zo_STMFlush() {
  if (!gSTMIsActived) return ZO_OK;
  if (const ZoStatus status = folderWriteAccess()) return status;
  return saveDB(kDumpFile, {reinterpret_cast<const uint8_t*>(gIMEInfo.pSTMInfo), gIMEInfo.dwSTMSize}, __func__, "STM");
}

LUMStatus Zo_STMReset() {
  if (!gSTMIsActived) return LUMSTATUS_NONE;
  const LUMStatus status = LUMSmartTouchReset(kWordSymb);
  if (status) kLog.error("[Zo_STMReset] LUMSmartTouchReset failed. (status=%d)", status);
  return status;
}

LUMSYMB Zo_STMGetKeyTopSymbol(uint16_t x, uint16_t y) {
  LUMKDBKeyPosition key{};
  if (const LUMStatus status = LUMKDB_GetKeyPositionByTap(kKeyboard, x, y, &key)) {
    kLog.error("[Zo_STMGetKeyTopSymbol] LUMKDB_GetKeyPositionByTap failed. (status=%d)", status);
    return 0;
  }
  return key.wFirstSymb;
}

#include "host/keyboards.h"

#include <optional>

#include "host/files.h"
#include "host/keyboard_config.h"
#include "host/log.h"
#include "host/state.h"
#include "trace/entries.h"

namespace zo::host {
namespace {

constexpr int kSlots = kSlotCount;

// The keyboards of these variants come in the engine's own text format, and from the assets only.
constexpr uint8_t kFirstTextVariant = 0x0A;
constexpr uint8_t kLastTextVariant = 0x0B;

bool isTextKeyboard(uint32_t kdbNum) {
  const auto variant = static_cast<uint8_t>(kdbNum >> 8);
  return variant >= kFirstTextVariant && variant <= kLastTextVariant;
}

std::optional<int> findSlot(uint32_t kdbNum, const char* function) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (gKdbInfo[slot].dwKdbNum == kdbNum && gKdbInfo[slot].lSize > 0) return slot;
  }
  kKeyboardLog.error("[%s] Warning: Neither the first nor second kdb buffer match. (wanted ID=0x%04x)", function,
                     kdbNum);
  for (int slot = 0; slot < kSlots; ++slot) {
    kKeyboardLog.debug("[%s] KDB#%d: ID=0x%x, size=%d", function, slot, gKdbInfo[slot].dwKdbNum, gKdbInfo[slot].lSize);
  }
  return std::nullopt;
}

ZoStatus fillSlots(uint32_t first, uint32_t second) {
  for (VEL_KDBInfo& slot : gKdbInfo) {
    slot.dwKdbNum = VEL_KIDNone;
    slot.lSize = 0;
  }
  const std::array numbers{first, second == first ? VEL_KIDNone : second};
  for (int slot = 0; slot < kSlots && numbers[slot] != VEL_KIDNone; ++slot) {
    const uint32_t kdbNum = numbers[slot];
    if (kdbNum > UINT16_MAX) {
      kLog.error("[registerKYRKDB] Kdb number #%d (0x%x) is larger than 16bit maximum value!", slot, kdbNum);
    }
    if (const ZoStatus status = loadKeyboardText(gKdbInfo[slot], kdbNum)) {
      kLog.error("[registerKYRKDB] KDB(%08x) load failed!", kdbNum);
      return status;
    }
  }
  return ZO_OK;
}

// The touch model scores a tap by the letters that the list before it expects, so it needs a list for every length.
void matchBuildsToTouchModel() {
  const LUMStatus status = (gSTMIsActived ? LUMAWSetIncrementalBuilds : LUMAWClearIncrementalBuilds)(kEngine);
  if (status == LUMSTATUS_NONE) return;
  kLog.error("[registerKYRKDB] %s() can not do successfully. (wCoreStatus=%d) (current IB mode=%s)",
             gSTMIsActived ? "LUMAWSetIncrementalBuilds" : "LUMAWClearIncrementalBuilds", status,
             gIMEInfo.shared.settings.bIncrementalBuilds ? "Enabled" : "Disabled");
}

}  // namespace

ZoStatus loadKeyboardText(VEL_KDBInfo& slot, uint32_t kdbNum) {
  const bool isText = isTextKeyboard(kdbNum);
  const std::string name = numberedName("kdb", kdbNum, isText ? "txt" : "cfg");
  slot.dwKdbNum = kdbNum;
  return (isText ? loadDefaultDB : loadDB)(name.c_str(), slot.abText.data(), slot.abText.size(), &slot.lSize);
}

LUMStatus restartKeyboard() {
  return LUMKDB_Init(kKeyboard, kWordSymb, gKdbInfo[0].dwKdbNum, 0, gKdbInfo[1].dwKdbNum, 0, LUMKDBLoad,
                     LUMAWHandle_KDB_Request, nullptr);
}

ZoStatus registerKYRKDB(uint32_t first, uint32_t second, uint8_t smartTouch, float protectedFraction) {
  if (first == VEL_KIDNone) {
    kLog.error("[registerKYRKDB] wrong usage: First KDB should not be VEL_KIDNone!");
    return ZO_ERR_GENERAL;
  }
  Zo_PreRegCorrectDone();
  if (const ZoStatus status = fillSlots(first, second)) return status;
  _RKCTraceContext_ForgetLayout(gIMEInfo.shared);  // the same number may now stand for other keys

  gSTMEnable = smartTouch;
  gSTMProtectedKeyFraction = protectedFraction;
  if (const LUMStatus status = restartKeyboard()) {
    kLog.error("[registerKYRKDB] LUMKDB_Init() failed! (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  if (const LUMStatus status = LUMKDB_SetKdbNum(kKeyboard, gKdbInfo[0].dwKdbNum, 0, gKdbInfo[1].dwKdbNum, 0)) {
    kLog.error("[registerKYRKDB] LUMKDB_SetKdbNum() failed! (status=%d)", status);
    return ZO_ERR_ENGINE;
  }
  matchBuildsToTouchModel();
  kLog.debug("[registerKYRKDB] current KdbNum=0x%x, First KdbNum=0x%x, Second KdbNum=0x%x", kKeyboard->dwKdbNum,
             kKeyboard->dwFirstKdbNum, kKeyboard->dwSecondKdbNum);
  return ZO_OK;
}

LUMStatus LUMKDBLoad(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum) {
  return (isTextKeyboard(kdbNum) ? Load_TextKDB : Load_ConfigKDB)(load, kdbNum, pageNum);
}

LUMStatus Load_TextKDB(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum) {
  const std::optional<int> slot = findSlot(kdbNum, __func__);
  if (!slot) return LUMSTATUS_READ_DB_FAIL;
  const VEL_KDBInfo& source = gKdbInfo[*slot];
  uint32_t line = 0;
  const LUMStatus status = LUMKDB_Load_TextKDB(load, pageNum, source.abText.data(), source.lSize, &line);
  if (status) kKeyboardLog.error("[Load_TextKDB] Error in KDB#%d text file @ line#%u", *slot, line);
  return status;
}

LUMStatus Load_ConfigKDB(LUMKDBInfo* load, uint32_t kdbNum, uint16_t pageNum) {
  const std::optional<int> slot = findSlot(kdbNum, __func__);
  return slot ? Load_ConfigKDBinner(load, kdbNum, pageNum, *slot) : LUMSTATUS_READ_DB_FAIL;
}

LUMStatus LUMAWHandle_KDB_Request(LUMKDBInfo* /*keyboard*/, LUMWordSymbInfo* /*wordSymb*/, LUMKDBRequest* request) {
  return request->dwType == KdbRequestType::MultitapKey ? LUMSTATUS_ERROR : LUMSTATUS_NONE;
}

}  // namespace zo::host

using namespace zo::host;

ZoStatus Zo_SetKdb(uint32_t first, uint32_t second, uint8_t smartTouch, float protectedFraction) {
  const bool bilingual = gIMEInfo.shared.languages.dwSecondaryLdbNum != VEL_LIDNone;
  return registerKYRKDB(first, bilingual ? second : VEL_KIDNone, smartTouch, protectedFraction);
}

void Zo_SetKdbPage(int32_t page) {
  const auto firstPage = static_cast<uint16_t>(page);
  const uint16_t secondPage = kKeyboard->dwSecondKdbNum != VEL_KIDNone ? firstPage : 0;
  if (const LUMStatus status = LUMKDB_SetPageNum(kKeyboard, firstPage, secondPage)) {
    kLog.error("[Zo_SetKdbPage] LUMKDB_SetPageNum() switch to page(%d) failed! (status=%d)", page, status);
  }
}

ZoStatus Zo_getKdbInfo(uint32_t* firstId, uint16_t* firstPage, uint32_t* secondId, uint16_t* secondPage) {
  if (const LUMStatus status = LUMKDB_GetKdbNum(kKeyboard, firstId, secondId)) {
    kLog.error("[Zo_getKdbInfo] LUMKDB_GetKdbNum() failed! (wCoreStatus=%d)", status);
    return ZO_ERR_ENGINE;
  }
  if (const LUMStatus status = LUMKDB_GetPageNum(kKeyboard, firstPage, secondPage)) {
    kLog.error("[Zo_getKdbInfo] LUMKDB_GetPageNum() failed! (wCoreStatus=%d)", status);
    return ZO_ERR_ENGINE;
  }
  return ZO_OK;
}

ZoStatus Zo_restoreKdbInfo(uint32_t firstId, uint16_t firstPage, uint32_t secondId, uint16_t secondPage) {
  const LUMStatus status = LUMKDB_SetKdbNum(kKeyboard, firstId, firstPage, secondId, secondPage);
  if (status == LUMSTATUS_NONE) return ZO_OK;
  kLog.error("[Zo_restoreKdbInfo] LUMKDB_SetKdbNum failed! (wCoreStatus=%d)", status);
  return ZO_ERR_ENGINE;
}

void Zo_SetInputMode(int32_t mode) {
  if (mode == ZO_INPUT_DISCRETE) LUMKDB_SetDiscreteMode(kKeyboard);
  if (mode == ZO_INPUT_REGIONAL) LUMKDB_SetRegionalMode(kKeyboard);
}

LUMStatus Zo_SetMultiTapMode() {
  return LUMKDB_SetMultiTapMode(kKeyboard, kKeyboard->wFirstPageNum, kKeyboard->wSecondPageNum);
}

LUMStatus Zo_SetAmbigiousMode() {
  return LUMKDB_SetAmbigMode(kKeyboard, kKeyboard->wFirstPageNum, kKeyboard->wSecondPageNum);
}

LUMStatus Zo_SetMultiTapWordDone() { return LUMKDB_TimeOut(kKeyboard); }

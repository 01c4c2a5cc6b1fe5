// The road of every input event: into the word-symbol record, mostly by way of the keyboard, and on to a new list.
#include <ctime>

#include "base/saturate.h"
#include "core/shift.h"
#include "host/log.h"
#include "host/state.h"
#include "learning/model/model.h"

namespace zo::host {
namespace {

// Holds where CLOCKS_PER_SEC is 1,000,000, as POSIX requires.
constexpr float CLOCKS_PER_MILISEC = 1000;

bool gSnapshotHeld;  // gCacheIMEInfo_QZ holds the state before a tap on trial

// Milliseconds of processor time used by the process, not time of day: 2,500,000 ticks give 2500.
uint32_t timeStamp() { return saturate<uint32_t>(static_cast<float>(std::clock()) / CLOCKS_PER_MILISEC); }

// Writes the count and the suggested index straight into gIMEInfo, where the next key, tap or
// trace picks the index up.
LUMStatus rebuildList() {
  uint8_t& count = gIMEInfo.bCandCount;
  uint8_t& defaultIndex = gIMEInfo.bDefaultIndex;
  uint16_t gdbCode = 0;
  const LUMStatus status = LUMAWSelLstBuild(kEngine, &count, &defaultIndex, &gdbCode);
  // With 5 candidates an index of 7 would point past the list, so entry 0 is suggested instead.
  // This is checked whatever the status. An empty list is left alone, since no index fits it.
  if (count > 0 && defaultIndex >= count) {
    kLog.warning(
        "LUMAWSelLstBuild : Suggested index(%d) is out of selection list boundary (%d). Exact word index instead.",
        defaultIndex, count - 1);
    defaultIndex = 0;
  }
  return status;
}

// Folds every nonzero engine status into one error, so the number is lost here; reported() logs it
// first.
ZoStatus quietly(LUMStatus status) { return status ? ZO_ERR_ENGINE : ZO_OK; }

ZoStatus reported(LUMStatus status, const char* function, const char* call) {
  if (status) kLog.error("[%s] %s() failed! (status=%d)", function, call, status);
  return quietly(status);
}

ZoStatus rebuildListFor(const char* function) { return reported(rebuildList(), function, "LUMAWSelLstBuild"); }

// Function keys are the application's own business, so they are not passed on.
ZoStatus pressSymbol(LUMSYMB symbol, uint8_t firstSymbolOnly, const char* function) {
  LUMSYMB functionKey = 0;
  return reported(
      LUMKDB_ProcessKeyBySymbol(kKeyboard, symbol, timeStamp(), gIMEInfo.bDefaultIndex, &functionKey, firstSymbolOnly),
      function, "LUMKDB_ProcessKeyBySymbol");
}

}  // namespace
}  // namespace zo::host

using namespace zo;
using namespace zo::host;

// Leaves the candidate list as the last build made it; after one or more such calls,
// Zo_BuildCandList brings it up to date.
ZoStatus Zo_ProcessKeyOnly(int32_t key) {
  LUMSYMB functionKey = 0;
  return quietly(
      LUMKDB_ProcessKey(kKeyboard, static_cast<uint16_t>(key), timeStamp(), gIMEInfo.bDefaultIndex, &functionKey));
}

ZoStatus Zo_ProcessKey(int32_t key) {
  // A refused key returns before the build, so the earlier list and its suggested index stay in
  // place.
  if (const ZoStatus status = Zo_ProcessKeyOnly(key)) return status;
  return quietly(rebuildList());
}

ZoStatus Zo_ProcessKeyBySymbolOnly(LUMSYMB symbol, uint8_t firstSymbolOnly) {
  return pressSymbol(symbol, firstSymbolOnly, __func__);
}

ZoStatus Zo_ProcessKeyBySymbol(LUMSYMB symbol, uint8_t firstSymbolOnly) {
  if (const ZoStatus status = pressSymbol(symbol, firstSymbolOnly, __func__)) return status;
  return rebuildListFor(__func__);
}

ZoStatus Zo_ProcessTapOnly(int32_t x, int32_t y) {
  LUMSYMB functionKey = 0;
  return quietly(LUMKDB_ProcessTap(kKeyboard, static_cast<uint16_t>(x), static_cast<uint16_t>(y), timeStamp(),
                                   gIMEInfo.bDefaultIndex, &functionKey));
}

ZoStatus Zo_ProcessTap(int32_t x, int32_t y) {
  if (const ZoStatus status = Zo_ProcessTapOnly(x, y)) return status;
  return quietly(rebuildList());
}

ZoStatus Zo_ProcessTrace(const LUMTracePoint_s* points, uint32_t count) {
  LUMSYMB gesture = 0;
  if (const LUMStatus status =
          LUMKDB_ProcessTrace(kKeyboard, points, count, nullptr, gIMEInfo.bDefaultIndex, &gesture)) {
    return reported(status, __func__, "LUMKDB_ProcessTrace");
  }
  return rebuildListFor(__func__);
}

LUMStatus Zo_AddSymbolOnly(int32_t symbol, int32_t shift) {
  // kCurrentShift takes the state the record has at this moment. Any other value is read as a
  // ShiftState directly, without the ZO_UNSHIFTED offset that Zo_GetShiftMode adds.
  const ShiftState state = shift == kCurrentShift ? currentShiftState(*kWordSymb) : static_cast<ShiftState>(shift);
  return LUMAddExplicitSymb(kWordSymb, static_cast<LUMSYMB>(symbol), timeStamp(), state, gIMEInfo.bDefaultIndex);
}

void Zo_AddSymbol(int32_t symbol) {
  Zo_AddSymbolOnly(symbol, kCurrentShift);
  rebuildListFor(__func__);
}

LUMStatus Zo_ClearOneCharOnly() { return LUMClearOneSymb(kWordSymb); }

void Zo_ClearOneChar() {
  // A word that was reselected from the history takes no edit before its list has been built once.
  if (Zo_ClearOneCharOnly() == LUMSTATUS_REBUILD_PENDING) {
    rebuildList();
    Zo_ClearOneCharOnly();
  }
  // Needed even after the build above, which still showed the word with the symbol that has just
  // been removed.
  rebuildList();
}

void Zo_ClearAll() {
  LUMClearAllSymbs(kWordSymb);
  rebuildList();
}

// The public modes are the ShiftState values moved up by ZO_UNSHIFTED, so both must keep the same
// order without gaps.
int32_t Zo_GetShiftMode() { return ZO_UNSHIFTED + static_cast<int32_t>(currentShiftState(*kWordSymb)); }

void Zo_SetShiftMode(int32_t mode) {
  if (mode == Zo_GetShiftMode()) return;
  // A mode that is none of these three changes no shift, yet the list is still rebuilt.
  if (mode == ZO_UNSHIFTED) LUMSetUnShift(kWordSymb);
  if (mode == ZO_SHIFT) LUMSetShift(kWordSymb);
  if (mode == ZO_CAPS_LOCK) LUMSetCapsLock(kWordSymb);
  if (const LUMStatus status = rebuildList()) {
    kLog.info("[Zo_SetShiftMode] LUMAWSelLstBuild() failed! (status=%d)", status);
  }
}

ZoStatus Zo_ContextBreak() {
  // No text and length 0 empty the context. Unlike Zo_ContextFill, which leaves the build to its
  // caller, this goes on to rebuild the list.
  if (const LUMStatus status = LUMAWFillContextBuffer(kEngine, nullptr, 0)) {
    kLog.warning("[Zo_ContextBreak] LUMAWFillContextBuffer break context failed!  (return=%d)", status);
    return ZO_ERR_ENGINE;
  }
  const LUMStatus status = rebuildList();
  if (status) kLog.warning("[Zo_ContextBreak] LUMAWSelLstBuild() failed!  (wCoreStatus=%d)", status);
  return quietly(status);
}

ZoStatus Zo_ContextFill(const LUMSYMB* text, int32_t length) {
  // A negative length never reaches the engine, but takes the engine's own status so that it is
  // logged and returned like a refusal.
  const LUMStatus status = length < 0 ? LUMSTATUS_BAD_PARAM : LUMAWFillContextBuffer(kEngine, text, length);
  if (status) kLog.warning("[Zo_ContextFill] LUMAWFillContextBuffer failed!  (return=%d)", status);
  return quietly(status);
}

ZoStatus Zo_ReselectWord(const LUMSYMB* word, int32_t length) {
  // Checked before the length is narrowed to 16 bits, where -1 would turn into 65535.
  if (length < 1 || length > kMaxWordLength) {
    kLog.warning("[Zo_ReselectWord] Word is abnormal! (wordLen=%d)", length);
    return ZO_ERR_GENERAL;
  }
  uint8_t wasDefault = 0;
  uint8_t fromHistory = 0;
  const LUMStatus status = LUMAWReselectWord(kEngine, kKeyboard, word, static_cast<uint16_t>(length),
                                             &gIMEInfo.bCandCount, &gIMEInfo.bDefaultIndex, &wasDefault, &fromHistory);
  if (status == LUMSTATUS_NONE && fromHistory) return ZO_OK;  // the list it was chosen from is back
  // Reached when the reselection failed as well as when the word is not from the history; the
  // result is then that of the build alone.
  return rebuildListFor(__func__);
}

ZoStatus Zo_BuildCandList() {
  const LUMStatus status = rebuildList();
  // No match is returned as an error like the others, but kept out of the error log.
  return status == LUMSTATUS_NO_MATCH ? ZO_ERR_ENGINE : reported(status, __func__, "LUMAWSelLstBuild");
}

// Tries a tap that Zo_PreRegCorrectDone takes back. Each trial must be ended before the next: a
// second call would copy the already tapped state over the snapshot.
ZoStatus Zo_PreRegCorrect(int32_t x, int32_t y) {
  gCacheIMEInfo_QZ = static_cast<const IMEInfoCompact&>(gIMEInfo);
  // Set before the tap, so that a tap that fails halfway can be undone too.
  gSnapshotHeld = true;
  if (Zo_ProcessTapOnly(x, y) != ZO_OK) return ZO_FAILED;
  rebuildList();
  return ZO_OK;
}

void Zo_PreRegCorrectDone() {
  // Without a trial under way, the copy below would overwrite the live state with an old snapshot.
  if (!gSnapshotHeld) return;
  gSnapshotHeld = false;
  // Only the IMEInfoCompact part goes back; the other members of gIMEInfo keep what the trial left
  // in them.
  static_cast<IMEInfoCompact&>(gIMEInfo) = gCacheIMEInfo_QZ;
  // The learned model is not part of the snapshot, and may have changed since these caches were filled.
  _LUMAW_DLM_ResetRuntime(gIMEInfo.shared.model);
}

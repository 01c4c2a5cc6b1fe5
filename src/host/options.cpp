// The application's options. The host keeps no copy of any: they live in the engine's settings alone.
#include "host/log.h"
#include "host/state.h"

namespace zo::host {
namespace {

using Switch = LUMStatus (*)(LUMAWEngineInfo*);

// For the options that take only 0 and 1.
LUMStatus switchOption(int32_t mode, Switch on, Switch off, const char* function) {
  // Only 0 and 1 reach the engine. With 2 or -1 the setting stays as it was and the result is
  // LUMSTATUS_NONE, so to the caller a refused value looks like a success; the warning in the log
  // is its one trace.
  if (mode == 0 || mode == 1) return (mode == 1 ? on : off)(kEngine);
  kLog.warning("[%s] Unknown value: newMode=%d, keep original mode.", function, mode);
  return LUMSTATUS_NONE;
}

LUMStatus switchLdbSubstitutions(bool on) {
  return (on ? LUMAWSetLDBAutoSubstitution : LUMAWClearLDBAutoSubstitution)(kEngine);
}

LUMStatus switchUserSubstitutions(bool on) {
  // Turning the list off is passed on whatever dwUserListAllowed says. Turning it on while that is
  // zero does nothing and still gives LUMSTATUS_NONE.
  if (!on) return LUMAWClearUserDefinedAutoSubstitution(kEngine);
  return gIMEInfo.asdb.dwUserListAllowed ? LUMAWSetUserDefinedAutoSubstitution(kEngine) : LUMSTATUS_NONE;
}

// A reference to the engine's live settings, not a copy, so a read after an engine call sees what
// the call changed. Zo_SetContextBasedPD depends on that. It is const because changes are to go
// through the engine's calls.
constexpr const Settings& kSettings = gIMEInfo.shared.settings;

}  // namespace
}  // namespace zo::host

using namespace zo;
using namespace zo::host;

void Zo_SetExactInList(int32_t mode) {
  if (const LUMStatus status = LUMAWSetExactInList(kEngine, mode)) {
    kLog.error("[Zo_SetExactInList] LUMAWSetExactInList() failed! (return = %d, new mode = %d)", status, mode);
  }
}

void Zo_SetSelLstMode(int32_t mode) {
  if (const LUMStatus status = LUMAWSetSelectionListMode(kEngine, mode)) {
    kLog.warning("[Zo_SetSelLstMode] LUMAWSetSelectionListMode() with new mode(%d) failure returned with status = %d\n",
                 mode, status);
  }
}

void Zo_SetSelLstModeVEL(int32_t mode) {
  if (const LUMStatus status = LUMAWSetAltMode(kEngine, mode)) {
    kLog.warning("[Zo_SetSelLstModeVEL] LUMAWSetAltMode() with new mode(%d) failure returned with status = %d\n", mode,
                 status);
  }
}

LUMStatus Zo_SetSpellCorrectionMode(int32_t mode) {
  const LUMStatus status = LUMAWSetSpellCorrectionMode(kEngine, mode, /*correctOtherLanguage=*/0);
  if (status) kLog.error("[Zo_SetSpellCorrectionMode] LUMAWSetSpellCorrectionMode() failed! (wCoreStatus=%d)", status);
  return status;
}

void Zo_SetWordCompletePoint(int32_t length) {
  if (const LUMStatus status = LUMAWSetWordCompletionPoint(kEngine, static_cast<uint16_t>(length))) {
    kLog.error("[Zo_SetWordCompletePoint] LUMAWSetWordCompletionPoint failed! (return = %d)", status);
  }
}

ZoStatus Zo_EnableWordComplete(int32_t mode) {
  // An unknown mode comes back as LUMSTATUS_NONE, so it gets the warning of switchOption but not
  // this error.
  if (const LUMStatus status = switchOption(mode, LUMAWSetDBCompletion, LUMAWClearDBCompletion, __func__)) {
    kLog.error("[Zo_EnableWordComplete] %s failed! (return = %d)",
               mode == 1 ? "LUMAWSetDBCompletion" : "LUMAWClearDBCompletion", status);
  }
  // An engine failure ends in the log, and the caller gets ZO_OK all the same.
  return ZO_OK;
}

ZoStatus Zo_EnableWordStem(int32_t mode) {
  // The status is dropped: a failure of the engine is neither logged nor returned, here and in
  // Zo_EnableAutoDownshift.
  switchOption(mode, LUMAWSetDBStems, LUMAWClearDBStems, __func__);
  return ZO_OK;
}

ZoStatus Zo_EnableAutoDownshift(int32_t mode) {
  switchOption(mode, LUMSetDownshiftDefault, LUMClearDownshiftDefault, __func__);
  return ZO_OK;
}

// No value is unknown here, unlike in the options that go through switchOption: 0 clears, and
// anything else sets.
ZoStatus Zo_EnableAutoAppend(int32_t enable) {
  (enable ? LUMAWSetAutoAppendInList : LUMAWClearAutoAppendInList)(kEngine);
  return ZO_OK;
}

ZoStatus Zo_SetNextWordPD(int32_t enable) {
  // Next word prediction may be turned on only while context based prediction is on. Exactly 1
  // asks for it; other values take the clearing call below and are not refused.
  if (enable == 1 && !kSettings.bContextBasedPrediction) {
    kLog.warning("[Zo_SetNextWordPD] Context based prediction is disabled. Reject to enable next word prediction.");
    return ZO_ERR_PD_REFUSED;
  }
  const LUMStatus status = enable == 1 ? LUMAWSetNextWordPrediction(kEngine, /*predictPunctuation=*/0, /*noFallback=*/0)
                                       : LUMAWClearNextWordPrediction(kEngine);
  if (status == LUMSTATUS_NONE) return ZO_OK;
  kLog.warning("[Zo_SetNextWordPD] %s next word prediction failed in Core API. (return=%d)",
               enable ? "Enable" : "Disable", status);
  return ZO_ERR_ENGINE;
}

uint8_t Zo_IsNextWordPDEnabled() { return kSettings.bNextWordPrediction; }

ZoStatus Zo_SetContextBasedPD(int32_t enable) {
  const Switch change = enable ? LUMAWSetContextBasedPredictionManualMode : LUMAWClearContextBasedPredictionManualMode;
  if (const LUMStatus status = change(kEngine)) {
    kLog.error("[Zo_SetContextBasedPD] LUMAW%sContextBasedPredictionManualMode() failed! (return=%d)",
               enable == 1 ? "Set" : "Clear", status);
    return ZO_ERR_ENGINE;
  }
  // Read after the change, to keep the rule that Zo_SetNextWordPD checks from the other side. Say
  // both were on and `enable` is 0: once the engine has cleared the context flag, next word
  // prediction is still set, so it is turned off too, and the result of that becomes the result of
  // this call.
  if (kSettings.bContextBasedPrediction || !kSettings.bNextWordPrediction) return ZO_OK;
  kLog.warning("[Zo_SetContextBasedPD] Context based prediction is disabled. Disabled next word prediction.");
  return Zo_SetNextWordPD(0);
}

ZoStatus Zo_EnableAutoSubstitute(int32_t enable, int32_t lists) {
  const bool on = enable != 0;
  switch (lists) {
    case ZO_SUBSTITUTIONS_LDB: return switchLdbSubstitutions(on);
    case ZO_SUBSTITUTIONS_USER: return switchUserSubstitutions(on);
    case ZO_SUBSTITUTIONS_BOTH:
      // The flag marks a status as coming from the LDB list, so the caller can tell which of the
      // two failed. The user's list is then not touched. If the user's list fails instead, the LDB
      // list stays switched.
      if (const ZoStatus status = switchLdbSubstitutions(on)) return status | ZO_ERR_LDB_FLAG;
      return switchUserSubstitutions(on);
    // A value that names no list changes nothing and counts as success.
    default: return ZO_OK;
  }
}

ZoStatus Zo_ASDBAddWord(const LUMSYMB* shortcut, int32_t shortcutLength, const LUMSYMB* expansion,
                        int32_t expansionLength) {
  // Both checks must come before the casts to 16 bits below, which would hide a bad length: 65537
  // would turn into 1, and -1 into 65535.
  if (shortcutLength > kMaxWordLength || expansionLength > kMaxWordLength) return ZO_ERR_WORD_TOO_LONG;
  if (shortcutLength < 0 || expansionLength < 0) return LUMSTATUS_BAD_PARAM;
  return LUMAWASDBAddEntry(kEngine, shortcut, expansion, static_cast<uint16_t>(shortcutLength),
                           static_cast<uint16_t>(expansionLength));
}

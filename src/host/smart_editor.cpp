/*
 * Runs the engine's spell check over a text, steps through the errors it finds and gives out the
 * candidates for them. Zo_SMEinit comes first, as the other two calls take no text and work on the
 * check that the engine holds. The backup and restore of the shift mode and keyboards are not made
 * by these calls; whoever runs a check puts them around it.
 */
#include "host/smart_editor.h"

#include <utility>

#include "host/candidates.h"
#include "host/log.h"
#include "host/state.h"
#include "lum/smart_editor.h"

namespace zo::host {

void workaround4SmartEditor_Backup() {
  workaround4SmartEditor_shiftState = Zo_GetShiftMode();
  Zo_getKdbInfo(&workaround4SmartEditor_fstKdbID, &workaround4SmartEditor_fstKdbPage, &workaround4SmartEditor_secKdbID,
                &workaround4SmartEditor_secKdbPage);
  workaround4SmartEditor_backupReady = 1;
}

void workaround4SmartEditor_Restore() {
  // Taking the flag down here makes a backup good for one restore, so a second call cannot bring
  // back an outdated keyboard.
  if (!std::exchange(workaround4SmartEditor_backupReady, 0)) return;
  Zo_SetShiftMode(workaround4SmartEditor_shiftState);
  Zo_restoreKdbInfo(workaround4SmartEditor_fstKdbID, workaround4SmartEditor_fstKdbPage, workaround4SmartEditor_secKdbID,
                    workaround4SmartEditor_secKdbPage);
}

}  // namespace zo::host

using namespace zo::host;

LUMStatus Zo_SMEinit(const LUMSYMB* text, uint32_t length) {
  Zo_PreRegCorrectDone();  // the snapshot points to the text of the check before
  const LUMStatus status = LUMAWSmartEditorCheckText(kEngine, kKeyboard, text, length);
  if (status) kLog.error("[Zo_SMEinit] LUMAWSmartEditorCheckText() failed. (Status=%d)", status);
  return status;
}

ZoStatus Zo_SMEfindNextError(uint32_t* start, uint16_t* length, uint8_t* candidateCount, uint8_t* changed) {
  const LUMStatus status = LUMAWSmartEditorFindNextError(kEngine, kKeyboard, start, length, candidateCount, changed);
  // Running out of errors is the normal end of the walk, so it has a code of its own and is not
  // logged.
  if (status == LUMSTATUS_OUT_OF_RANGE) return ZO_ERR_SME_NO_MORE;
  if (status) kLog.error("[Zo_SMEfindNextError] LUMAWSmartEditorFindNextError() failed. (Status=%d)", status);
  return status;
}

ZoStatus Zo_SMEgetCandidate(uint8_t index, LUMSYMB* out, int32_t capacity, int32_t* length) {
  *length = 0;
  if (LUMAWSmartEditorSelListGetWord(kEngine, index, &gSMET_wordBuff) != LUMSTATUS_NONE) return ZO_ERR_GENERAL;
  // writeCandidateText is not told the capacity, so the room is checked first, with
  // kCompletionMarks added to the word's length. On failure `*length` stays 0.
  if (gSMET_wordBuff.wWordLen + kCompletionMarks > capacity) return ZO_ERR_GENERAL;
  *length = writeCandidateText(gSMET_wordBuff, out);
  return ZO_OK;
}

/*
 * Brings the engine from nothing to ready for input. Zo_Init runs the stages in a fixed order: a
 * bare word engine, its stores, the required settings, a first keyboard and last the preferences.
 * The first stage that fails, other than the preferences, ends the start; the caller then gets
 * ZO_FAILED, and the status itself is found only in the log.
 */
#include "host/start_up.h"

#include "host/keyboards.h"
#include "host/languages.h"
#include "host/log.h"
#include "host/model_save.h"
#include "host/state.h"
#include "host/touch_model.h"
#include "lum/word_engine.h"

namespace zo::host {
namespace {

constexpr uint32_t kFallbackKeyboard = 0xFFFF;
// Only the value at the start: Zo_SetWordCompletePoint may replace it, and the next Zo_Init sets
// it again.
constexpr uint16_t kCompletionPoint = 3;
constexpr SymbView gTermPuncts = u"@.?,!-':/_";

bool passed(ZoStatus status, const char* stage, const char* function = "Zo_Init") {
  if (status) kLog.error("[%s] %s failure. (return=%d)", function, stage, status);
  return status == ZO_OK;
}

bool attachStores() {
  auto* substitutions = reinterpret_cast<LUMAWASDBInfo*>(gIMEInfo.asdb.abImage.data());
  // The && keeps the order: the substitutions file is read only once the learned model has
  // started, and the touch model starts last.
  return passed(DLMStart(), "DLM initialization") &&
         passed(LUMAWASDBInit(kEngine, substitutions, loadASDBFile(kUserSubstitutionLanguage), nullptr),
                "ASDB initialization") &&
         passed(STMStart(), "STM initialization");
}

bool applyRequiredSettings() {
  constexpr auto kListMode = static_cast<uint32_t>(SelectionListMode::Low);
  return passed(LUMAWClearActiveLanguageSwitch(kEngine), "LUMAWClearActiveLanguageSwitch()") &&
         passed(LUMAWSetUDBDelayedReorder(kEngine, /*typed=*/0, /*scanned=*/0), "LUMAWClearUDBDelayedReorder()") &&
         passed(LUMAWSetWordCompletionPoint(kEngine, kCompletionPoint), "LUMAWSetWordCompletionPoint()") &&
         passed(LUMAWSetSelectionListMode(kEngine, kListMode), "LUMAWSetSelectionListMode()");
}

bool startFallbackKeyboard() {
  // The text goes into slot 0 before restartKeyboard is called.
  if (loadKeyboardText(gKdbInfo[0], kFallbackKeyboard) != ZO_OK) {
    kLog.error("[Zo_Init] KDB(%08x) load failed!", kFallbackKeyboard);
    return false;
  }
  return passed(restartKeyboard(), "Keyboard input module initialization");
}

// None of these results is checked, so a preference that the engine refuses does not stop the
// start.
void applyPreferences() {
  Zo_SetMDB(VEL_MDBTYPE_VOID);
  LUMAWSetCustomTermPuncts(kEngine, gTermPuncts.data(), gTermPuncts.size());
  LUMAWSetSpaceSegmentation(kEngine);
  LUMAWSetExpandAutoSubstitutions(kEngine);
  LUMAWSetExplicitLearning(kEngine, /*typed=*/1, /*scanned=*/1);
}

}  // namespace

LUMStatus restartWordEngine(const char* function) {
  // Must come before LUMAWSysInit, since it zeroes the very record that the call sets up. It also
  // frees the blocks of an earlier start, so the engine can be restarted in place.
  clearState(function);
  LUMStatus status = LUMAWSysInit(kEngine, &gIMEInfo.shared, kWordSymb, /*reset=*/1, kMaxListSize, /*hostValue=*/0);
  if (!passed(status, "Linguistic input module initialization failure: LUMAWSysInit()", function)) return status;
  status = LUMAWLdbInit(kEngine, LUMAWLdbReadData);
  // Called for its log line alone; the status goes to the caller either way.
  passed(status, "LDB initialization", function);
  return status;
}

}  // namespace zo::host

using namespace zo::host;

ZoStatus Zo_Init() {
  const bool started = restartWordEngine(__func__) == LUMSTATUS_NONE && attachStores() && applyRequiredSettings() &&
                       startFallbackKeyboard();
  if (!started) return ZO_FAILED;
  applyPreferences();
  return ZO_OK;
}

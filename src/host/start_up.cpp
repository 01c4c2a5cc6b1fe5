#include "host/start_up.h"

#include <cerrno>

#include "host/keyboards.h"
#include "host/languages.h"
#include "host/log.h"
#include "host/model_files.h"
#include "host/state.h"
#include "host/touch_model.h"
#include "lum/word_engine.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

constexpr uint32_t kFallbackKeyboard = 0xFFFF;
constexpr uint16_t kCompletionPoint = 3;
constexpr SymbView gTermPuncts = u"@.?,!-':/_";

enum class Ownership {
  Unknown,  // the lock could not be taken, and is tried again before each save
  Owned,
  InUse,  // by another process, for as long as this one runs
};
Ownership gOwnership = Ownership::Unknown;

// The platform holds the lock for the life of the process, and a new start in the same process keeps it.
Ownership lockFolder() {
  switch (platform::lockDataFolder(platform::dataFolder())) {
    case platform::FolderLock::Held: return Ownership::Owned;
    case platform::FolderLock::Taken: return Ownership::InUse;
    case platform::FolderLock::Failed: break;
  }
  kLog.warning("[Zo_Init] The data folder can not be locked. (errno=%d)", errno);
  return Ownership::Unknown;
}

// Where the lock cannot be had at all, as on a file system without locks, the engine saves as it always did.
void takeDataFolder() {
  gOwnership = lockFolder();
  if (gOwnership == Ownership::InUse) {
    kLog.error("[Zo_Init] The data folder is in use by another process: nothing will be saved.");
  }
}

bool passed(ZoStatus status, const char* stage, const char* function = "Zo_Init") {
  if (status) kLog.error("[%s] %s failure. (return=%d)", function, stage, status);
  return status == ZO_OK;
}

bool attachStores() {
  auto* substitutions = reinterpret_cast<LUMAWASDBInfo*>(gIMEInfo.asdb.abImage.data());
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
  if (loadKeyboardText(gKdbInfo[0], kFallbackKeyboard) != ZO_OK) {
    kLog.error("[Zo_Init] KDB(%08x) load failed!", kFallbackKeyboard);
    return false;
  }
  return passed(restartKeyboard(), "Keyboard input module initialization");
}

void applyPreferences() {
  Zo_SetMDB(VEL_MDBTYPE_VOID);
  LUMAWSetCustomTermPuncts(kEngine, gTermPuncts.data(), gTermPuncts.size());
  LUMAWSetSpaceSegmentation(kEngine);
  LUMAWSetExpandAutoSubstitutions(kEngine);
  LUMAWSetExplicitLearning(kEngine, /*typed=*/1, /*scanned=*/1);
}

}  // namespace

LUMStatus restartWordEngine(const char* function) {
  clearState(function);
  LUMStatus status = LUMAWSysInit(kEngine, &gIMEInfo.shared, kWordSymb, /*reset=*/1, kMaxListSize, /*hostValue=*/0);
  if (!passed(status, "Linguistic input module initialization failure: LUMAWSysInit()", function)) return status;
  status = LUMAWLdbInit(kEngine, LUMAWLdbReadData);
  passed(status, "LDB initialization", function);
  return status;
}

ZoStatus folderWriteAccess() {
  if (gOwnership == Ownership::Unknown) takeDataFolder();
  return gOwnership == Ownership::InUse ? ZO_ERR_FOLDER_IN_USE : ZO_OK;
}

}  // namespace zo::host

using namespace zo::host;

ZoStatus Zo_Init() {
  takeDataFolder();
  const bool started = restartWordEngine(__func__) == LUMSTATUS_NONE && attachStores() && applyRequiredSettings() &&
                       startFallbackKeyboard();
  if (!started) return ZO_FAILED;
  applyPreferences();
  return ZO_OK;
}

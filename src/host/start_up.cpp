#include "host/start_up.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

constexpr char kLockFile[] = "lock";  // in the data folder itself

enum class Ownership {
  Unknown,  // the lock could not be taken, and is tried again before each save
  Owned,
  InUse,  // by another process, for as long as this one runs
};

// The lock is held for as long as its descriptor is open, so it ends with the process, however that ends. A new start
// in the same process keeps it, since a second lock of the same file would be refused as another's.
struct FolderLock {
  std::string folder;
  int descriptor = -1;
  Ownership ownership = Ownership::Unknown;
};
FolderLock gFolderLock;

void releaseFolder() {
  if (gFolderLock.descriptor >= 0) close(gFolderLock.descriptor);
  gFolderLock = {};
}

Ownership lockFolder(const std::string& folder) {
  if (gFolderLock.descriptor >= 0 && gFolderLock.folder == folder) return Ownership::Owned;
  releaseFolder();
  const std::string path = folder + "/" + kLockFile;
  const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (descriptor < 0) {
    kLog.warning("[Zo_Init] The data folder's lock file can not be opened. (errno=%d)", errno);
    return Ownership::Unknown;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
    gFolderLock.folder = folder;
    gFolderLock.descriptor = descriptor;
    return Ownership::Owned;
  }
  const int error = errno;
  close(descriptor);
  if (error == EWOULDBLOCK) return Ownership::InUse;
  kLog.warning("[Zo_Init] The data folder can not be locked. (errno=%d)", error);
  return Ownership::Unknown;
}

// Where the lock cannot be had at all, as on a file system without locks, the engine saves as it always did.
void takeDataFolder() {
  gFolderLock.ownership = lockFolder(platform::dataFolder());
  if (gFolderLock.ownership == Ownership::InUse) {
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
  if (gFolderLock.ownership == Ownership::Unknown) takeDataFolder();
  return gFolderLock.ownership == Ownership::InUse ? ZO_ERR_FOLDER_IN_USE : ZO_OK;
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

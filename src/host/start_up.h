// Building the engine inside gIMEInfo, and taking the data folder for it.
#pragma once

#include "lum/status.h"
#include "zo/facade.h"

namespace zo::host {

// One engine at a time owns a data folder: two that both saved would each overwrite the words that the other had
// saved. Start-up takes the folder; an engine that finds it taken by another process still serves typing from the files
// as they are, but writes nothing for as long as it runs. Every save asks first: ZO_OK, or ZO_ERR_FOLDER_IN_USE.
ZoStatus folderWriteAccess();

// Clears the state and starts a bare word engine in it. `function` is the caller's name in the log.
LUMStatus restartWordEngine(const char* function);

}  // namespace zo::host

// The user dictionary (RUDB) in which earlier versions kept the user's words: its file "udb", and the upgrade of a
// small image to the present size by way of the transfer file "tudb.dat". The results may be a LUMStatus.
#pragma once

#include "zo/facade.h"

namespace zo::host {

// Reads the file and attaches it. Fails whenever that would lose words.
LUM_API ZoStatus UDB_init();

// The image in gIMEInfo. Without a file it is the packaged one, or blank.
LUM_API ZoStatus loadRUDB(const char* path);
LUM_API void loadDefaultRUDB();
LUM_API ZoStatus saveUDBToFile();

// Does nothing unless the image has the old size. An upgraded image is attached; the upgrade fails when the transfer
// refused or lost a record.
LUM_API ZoStatus upgradeOldRUDB(bool* upgraded);

// The two ends of the file.
LUM_API bool UDB_remove();
LUM_API bool UDB_backup();

}  // namespace zo::host

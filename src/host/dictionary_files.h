// The user dictionary (RUDB) in which earlier versions kept the user's words: its file "udb", and the upgrade of a
// small image to the present size by way of the transfer file "tudb.dat". The results may be a LUMStatus.
#pragma once

#include <string>

#include "zo/facade.h"

namespace zo::host {

// What reading and attaching the file came to.
enum class OldDictionary {
  Whole,    // the attached image holds every word of the file
  Partly,   // the engine refused some of its records, and the attached image holds the others
  Damaged,  // the engine found it damaged, and holds none of its words
  Unread,   // it could not be read, or the upgrade could not write, read or allocate: nothing is known of it yet
};
struct OldDictionaryReading {
  OldDictionary outcome;
  ZoStatus status;  // ZO_OK only when whole
};
// Of the file at `path`: the dictionary itself, or a copy of it that an earlier run could not read.
OldDictionaryReading attachOldDictionary(const std::string& path);

// The same, as a status alone. Fails whenever that would lose words.
LUM_API ZoStatus UDB_init();

// The image in gIMEInfo. Without a file it is the packaged one, or blank.
// Fails with ZO_ERR_GENERAL for what cannot be an image, a file larger than any, and with ZO_ERR_FILE_STAT (as for
// anything but a regular file in its place), ZO_ERR_FILE_IO or ZO_ERR_NO_MEMORY for a file that could not be read.
LUM_API ZoStatus loadRUDB(const char* path);
LUM_API void loadDefaultRUDB();
LUM_API ZoStatus saveUDBToFile();

// Does nothing unless the image has the old size. An upgraded image is attached; the upgrade fails when the transfer
// refused or lost a record, and then the image holds the records that it took.
LUM_API ZoStatus upgradeOldRUDB(bool* upgraded);

// The two ends of the file.
LUM_API bool UDB_remove();
LUM_API bool UDB_backup();

}  // namespace zo::host

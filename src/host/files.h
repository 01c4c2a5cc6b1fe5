// Where the host's files are, and how they are read and written. They come from three places: the private data folder
// (most of them from its app_db/, which the application creates), the assets under kyr_raw/, and regions of files that
// the application has opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "zo/facade.h"

namespace zo::host {

inline constexpr char kDictionaryFile[] = "udb";  // in the data folder itself

std::string dataPath(const char* name);
std::string dbPath(const char* name);
std::string assetPath(const std::string& name);
std::string numberedName(const char* stem, uint32_t number, const char* extension);  // stem_0109.extension

// Data files are regular files of at most kMaxFileSize bytes, since each length the host hands on is an int32_t.
inline constexpr size_t kMaxFileSize = INT32_MAX;

// What a look at a data file found. ZO_ERR_FILE_OPEN is a file that does not exist, and ZO_ERR_FILE_STAT any other
// failure, as for a link, a folder or a FIFO in its place (error platform::kNotRegularFile). A longer file than
// kMaxFileSize gives ZO_ERR_GENERAL (error EFBIG). Nothing is followed: a link is measured as a link.
struct Measure {
  ZoStatus status = ZO_OK;
  size_t size = 0;
  int64_t modified = 0;  // the time of the last change to the content, in nanoseconds since the epoch
  int error = 0;         // the errno of a failure
};
Measure measureFile(const char* path);
const char* describe(const Measure& measure);

// What a read or a write of a whole file came to.
struct FileIo {
  bool opened = false;
  size_t count = 0;  // bytes
  bool succeeded = false;
  int error = 0;  // the errno of the failure
};

// Reads the whole file when it fits in the buffer. A longer one fails unread (EFBIG), and anything but a regular file
// fails to open (platform::kNotRegularFile).
FileIo readFile(const char* path, std::span<uint8_t> buffer);
// Reads as much of the start of the file as the buffer holds: a longer file is cut, and the rest is never read.
FileIo readFileStart(const char* path, std::span<uint8_t> buffer);

// Replaces the file in one step: after a failure, a kill or a power cut it has either its old content or the new. The
// new content goes to a new draft beside it, which only the user may read or write, and then takes the file's name.
// Whatever lies at the draft's name is removed first, never written through; what cannot be removed, as a folder that
// holds files, is passed over for the next draft name, NAME.tmp.1 and on, which never run out. Once a save succeeds,
// the drafts that failed saves left at the later names are removed.
FileIo writeFile(const std::string& path, std::span<const uint8_t> bytes);

// The folder that holds the file.
std::string folderOf(const std::string& path);

// Makes the last change of the folder that holds the file outlive a power cut. Where the file system cannot sync a
// folder at all, there is nothing more to do, and that is no failure.
bool syncFolderOf(const std::string& path);
// Fails, with errno, when the file could not be removed, as when it is missing (ENOENT).
bool removeDurably(const std::string& path);

// The same for a file of app_db, with the failure logged in the name of `function` as one of the `kind` file.
ZoStatus saveDB(const char* name, std::span<const uint8_t> bytes, const char* function, const char* kind);

// An asset; gives its length or ZO_FAILED.
LUM_API int32_t loadDictionaryFile(uint8_t* buffer, size_t capacity, const char* assetName);

// A file by its name: the packaged one, the one in app_db if it is usable and else the packaged one, or only the one in
// app_db. The first two zero the rest of the buffer.
LUM_API ZoStatus loadDefaultDB(const char* name, uint8_t* buffer, size_t capacity, int32_t* length);
LUM_API ZoStatus loadDB(const char* name, uint8_t* buffer, size_t capacity, int32_t* length);
LUM_API ZoStatus loadDB_NoDef(const char* name, uint8_t* buffer, size_t capacity, int32_t* length);

// A region of an open file. The descriptor is closed whatever the result.
LUM_API ZoStatus loadFile(int descriptor, int32_t offset, int32_t length, uint8_t* buffer, size_t capacity,
                          int32_t* read);

LUM_API bool IS_DB_EXIST(const char* name);
LUM_API bool IS_UDB_EXIST();  // unless it is certainly missing
LUM_API bool file_exists(const char* path);

}  // namespace zo::host

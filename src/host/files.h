// Where the host's files are, and how they are read and written. They come from three places: the private data folder
// (most of them from its app_db/, which the application creates), the assets under kyr_raw/, and regions of files that
// the application has opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// Gives ZO_ERR_FILE_OPEN for a file that does not exist and ZO_ERR_FILE_STAT for any other failure, as for a link, a
// folder or a FIFO in its place (errno platform::kNotRegularFile). A longer file than kMaxFileSize gives ZO_ERR_GENERAL
// (errno EFBIG). Nothing is followed: a link is measured as a link.
ZoStatus measureFile(const char* path, size_t& size);
// The same, with the time of the last change to the file's content in nanoseconds since the epoch.
ZoStatus measureFile(const char* path, size_t& size, int64_t& modified);
const char* describeMeasureFailure(ZoStatus status);
// Unless it is certainly missing.
bool mayExist(const char* path);

struct Transfer {
  bool opened = false;
  size_t count = 0;  // bytes
  bool succeeded = false;
  int error = 0;  // the errno of the failure
};

// Reads the whole file when it fits in the buffer. A longer one fails unread (EFBIG), and anything but a regular file
// fails to open (platform::kNotRegularFile).
Transfer readFile(const char* path, std::span<uint8_t> buffer);
// Reads as much of the start of the file as the buffer holds: a longer file is cut, and the rest is never read.
Transfer readFileStart(const char* path, std::span<uint8_t> buffer);

// Replaces the file in one step: after a failure, a kill or a power cut it has either its old content or the new. The
// new content goes to a new draft beside it, which only the user may read or write, and then takes the file's name.
// Whatever lies at the draft's name is removed first, never written through; a folder there that holds files is passed
// over for the next free draft name.
Transfer writeFile(const std::string& path, std::span<const uint8_t> bytes);

// Makes the last change of the folder that holds the file outlive a power cut. Where the file system cannot sync a
// folder at all, there is nothing more to do, and that is no failure.
bool syncFolderOf(const std::string& path);
// Fails, with errno, when the file could not be removed, as when it is missing (ENOENT).
bool removeDurably(const std::string& path);

// Moves a file that could not be read out of the way of the next save, to a name beside it that is free: "udb.bak",
// or else "udb.bak.1" up to "udb.bak.9". Only when all are taken is the last replaced. Gives the new name, or fails
// with errno.
std::optional<std::string> keepAside(const std::string& path);

// Keeps a copy of a file that a save is about to replace, by the same names: under a second name, so that the file
// stays at its own until the save's new content takes its place, and a kill in between leaves it where it is read.
// Where the file cannot have a second name (a folder, or a file system without them), it is moved as by keepAside.
struct Kept {
  std::string name;
  bool moved;  // else the name is a second one for the file, which is still at its own
};
std::optional<Kept> keepBeforeReplacing(const std::string& path);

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

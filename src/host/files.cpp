#include "host/files.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "base/saturate.h"
#include "host/descriptor.h"
#include "host/log.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

struct CloseFile {
  void operator()(FILE* file) const { std::fclose(file); }
};
using Stream = std::unique_ptr<FILE, CloseFile>;

// What a file system answers that cannot sync a folder at all. The two last are one on some systems.
constexpr std::array kFoldersNeverSync{EINVAL, ENOTSUP, EOPNOTSUPP};

bool canStat(const std::string& path) { return measureFile(path.c_str()).status == ZO_OK; }

// Unless it is certainly missing.
bool mayExist(const char* path) { return measureFile(path).status != ZO_ERR_FILE_OPEN; }

// A name beside the file's for a draft: "udb.tmp", then "udb.tmp.1" and on.
std::string besideName(const std::string& path, const char* extension, uint64_t number) {
  return path + extension + (number > 0 ? "." + std::to_string(number) : std::string{});
}

struct Draft {
  platform::File file;
  uint64_t number;  // of its name
};

// Takes the first draft name that is free or can be freed. What lies at a taken name is removed rather than written
// through: a stale draft, a link, a FIFO, an empty folder. What cannot be removed, for whatever reason, is passed over
// for the next name, so no object in the way stops the saves for good: the folder holds only so many names.
Draft createDraft(const std::string& path) {
  for (uint64_t number = 0;; ++number) {
    const std::string name = besideName(path, ".tmp", number);
    platform::File draft = platform::File::createPrivate(name);
    if (draft || errno != EEXIST) return {std::move(draft), number};
    if (platform::removeFile(name.c_str())) {
      draft = platform::File::createPrivate(name);
      if (draft || errno != EEXIST) return {std::move(draft), number};
    }
  }
}

// A save whose draft could neither take the file's name nor be removed leaves it, and the next save passes over it for
// a later name; so after a fault that lasts, the drafts of many saves follow the one that took the file's name. Once a
// save succeeds they are stale, and the regular files among them go, up to the first free name. Only a name is
// removed, never what a link points to, and whatever else is there is passed over. A sound save asks only for the one
// look that finds the next name free; a look that fails can tell nothing more, and ends the walk.
void removeLaterDrafts(const std::string& path, uint64_t number) {
  for (++number;; ++number) {
    const std::string name = besideName(path, ".tmp", number);
    platform::FileFacts facts;
    if (!platform::inspect(name.c_str(), facts)) return;
    // A draft that stays is passed over by the next save, and tried again after it.
    if (facts.regular) platform::removeFile(name.c_str());
  }
}

// Writes, syncs and closes the draft, and gives it the file's name. The first failure is the one reported.
bool completeDraft(platform::File& draft, const std::string& path, std::span<const uint8_t> bytes, size_t& count) {
  const bool stored = draft.write(bytes, count) && draft.sync();
  const int error = errno;
  const bool closed = draft.close();
  if (!stored) {
    errno = error;
    return false;
  }
  return closed && platform::renameFile(draft.path().c_str(), path.c_str()) && syncFolderOf(path);
}

// Closing a file that was only read loses nothing, so the file is left to close itself.
FileIo readOpenFile(platform::File& file, std::span<uint8_t> buffer) {
  FileIo read{.opened = true};
  read.succeeded = file.read(buffer, read.count);
  if (!read.succeeded) read.error = errno;
  return read;
}

// Reads a whole file of app_db. `sequel` ends each message, and says what happens after the failure.
ZoStatus loadPrivateFile(const char* name, std::span<uint8_t> buffer, int32_t& length, const char* function,
                         const char* sequel) {
  const std::string path = dbPath(name);
  const Measure measure = measureFile(path.c_str());
  if (measure.status) {
    kLog.info("[%s] %s%s", function, describe(measure), sequel);
    return measure.status;
  }
  const size_t size = measure.size;
  length = saturate<int32_t>(size);
  if (size > buffer.size()) {
    kLog.warning("[%s] File is larger than given buffer.(File size:%zu)%s", function, size, sequel);
    return ZO_ERR_GENERAL;
  }

  const FileIo read = readFile(path.c_str(), buffer.first(size));
  if (!read.opened) {
    kLog.info("[%s] File open failed.%s", function, sequel);
    return ZO_ERR_FILE_OPEN;
  }
  length = static_cast<int32_t>(read.count);
  if (read.count < size) {
    kLog.warning("[%s] File read error.%s", function, sequel);
    return ZO_ERR_FILE_IO;
  }
  return ZO_OK;
}

}  // namespace

std::string dataPath(const char* name) { return platform::dataFolder() + "/" + name; }

std::string dbPath(const char* name) { return dataPath("app_db/") + name; }

std::string assetPath(const std::string& name) { return "kyr_raw/" + name; }

std::string numberedName(const char* stem, uint32_t number, const char* extension) {
  std::array<char, sizeof "_ffffffff."> middle;
  std::snprintf(middle.data(), middle.size(), "_%04x.", number);
  return std::string{stem} + middle.data() + extension;
}

Measure measureFile(const char* path) {
  platform::FileFacts facts;
  if (!platform::inspect(path, facts))
    return {.status = errno == ENOENT ? ZO_ERR_FILE_OPEN : ZO_ERR_FILE_STAT, .error = errno};
  if (!facts.regular) return {.status = ZO_ERR_FILE_STAT, .error = platform::kNotRegularFile};
  if (facts.size > kMaxFileSize) return {.status = ZO_ERR_GENERAL, .error = EFBIG};
  return {.size = static_cast<size_t>(facts.size), .modified = facts.modified};
}

const char* describe(const Measure& measure) {
  switch (measure.status) {
    case ZO_ERR_FILE_OPEN: return "File not found.";
    case ZO_ERR_GENERAL: return "File is too large.";
    default:
      return measure.error == platform::kNotRegularFile ? "Not a regular file." : "Error occur while execute stat.";
  }
}

FileIo readFile(const char* path, std::span<uint8_t> buffer) {
  platform::File file = platform::File::openToRead(path);
  if (!file) return {.error = errno};
  if (file.facts().size > buffer.size()) return {.opened = true, .error = EFBIG};
  return readOpenFile(file, buffer);
}

FileIo readFileStart(const char* path, std::span<uint8_t> buffer) {
  platform::File file = platform::File::openToRead(path);
  if (!file) return {.error = errno};
  return readOpenFile(file, buffer);
}

FileIo writeFile(const std::string& path, std::span<const uint8_t> bytes) {
  Draft draft = createDraft(path);
  if (!draft.file) return {.error = errno};
  FileIo written{.opened = true};
  written.succeeded = completeDraft(draft.file, path, bytes, written.count);
  if (written.succeeded) {
    removeLaterDrafts(path, draft.number);
  } else {
    written.error = errno;
    platform::removeFile(draft.file.path().c_str());
  }
  return written;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool syncFolderOf(const std::string& path) {
  return platform::syncFolder(folderOf(path).c_str()) || std::ranges::count(kFoldersNeverSync, errno) > 0;
}

bool removeDurably(const std::string& path) {
  if (!platform::removeFile(path.c_str())) return false;
  syncFolderOf(path);  // a removal that a power cut takes back costs nothing
  return true;
}

ZoStatus saveDB(const char* name, std::span<const uint8_t> bytes, const char* function, const char* kind) {
  const std::string path = dbPath(name);
  const FileIo written = writeFile(path, bytes);
  if (written.succeeded) return ZO_OK;
  if (written.opened) {
    kLog.error("[%s] fwrite() failed. Data written size = %zu (should be %zu) (errno=%d)", function, written.count,
               bytes.size(), written.error);
  } else {
    kLog.error("[%s] %s file open failed (%s) (errno=%d)", function, kind, path.c_str(), written.error);
  }
  return ZO_ERR_FILE_IO;
}

int32_t loadDictionaryFile(uint8_t* buffer, size_t capacity, const char* assetName) {
  if (!assetName || !platform::hasAssets()) return ZO_FAILED;
  const platform::Asset asset{assetName};
  if (!asset.isOpen()) {
    kBridgeLog.error("Couldn't get asset %s\n", assetName);
    return ZO_FAILED;
  }
  const void* content = asset.buffer();
  if (!content) {
    kBridgeLog.error("Dictionary buffer is null\n");
    return ZO_FAILED;
  }
  const size_t length = asset.length();
  if (length > capacity) {
    kBridgeLog.error("Dictionary size (%zu) is larger than buffer(%zu)\n", length, capacity);
    return ZO_FAILED;
  }
  std::memcpy(buffer, content, length);
  return static_cast<int32_t>(length);
}

ZoStatus loadDefaultDB(const char* name, uint8_t* buffer, size_t capacity, int32_t* length) {
  std::memset(buffer, 0, capacity);
  *length = loadDictionaryFile(buffer, capacity, assetPath(name).c_str());
  if (*length == ZO_FAILED) {
    *length = 0;
    kLog.warning("[loadDefaultDB] DB (%s) load failed!", name);
    return ZO_ERR_FILE_IO;
  }
  kLog.info("[loadDefaultDB] %s size=%d (loaded)", name, *length);
  return ZO_OK;
}

ZoStatus loadDB(const char* name, uint8_t* buffer, size_t capacity, int32_t* length) {
  std::memset(buffer, 0, capacity);
  if (loadPrivateFile(name, {buffer, capacity}, *length, "loadDB", " Load default DB.") == ZO_OK) return ZO_OK;
  return loadDefaultDB(name, buffer, capacity, length);
}

ZoStatus loadDB_NoDef(const char* name, uint8_t* buffer, size_t capacity, int32_t* length) {
  return loadPrivateFile(name, {buffer, capacity}, *length, "loadDB_NoDef", "");
}

ZoStatus loadFile(int descriptor, int32_t offset, int32_t length, uint8_t* buffer, size_t capacity, int32_t* read) {
  Descriptor owner{descriptor};
  if (length < 0 || static_cast<size_t>(length) > capacity) {
    kBridgeLog.error("[loadFile] File size (%d) is larger than buffer size.\n", length);
    return ZO_ERR_GENERAL;
  }
  const Stream file{fdopen(descriptor, "rb")};
  if (!file) {
    kBridgeLog.error("[loadFile] Open file error!\n");
    return ZO_ERR_FILE_OPEN;
  }
  static_cast<void>(owner.release());  // the stream closes it now

  if (std::fseek(file.get(), offset, SEEK_SET) != 0) {
    kBridgeLog.error("[loadFile] Set file position indicator error!\n");
    return ZO_ERR_FILE_IO;
  }
  *read = static_cast<int32_t>(std::fread(buffer, 1, length, file.get()));
  if (*read < length) {
    kBridgeLog.error("[loadFile] File(fd=%d) read error. file size:%d, read size:%d", descriptor, length, *read);
    *read = ZO_FAILED;
    return ZO_ERR_FILE_IO;
  }
  kBridgeLog.info("[loadFile] size=%d (loaded)", *read);
  return ZO_OK;
}

bool IS_DB_EXIST(const char* name) { return canStat(dbPath(name)); }

// A file that cannot be measured may still hold words.
bool IS_UDB_EXIST() { return mayExist(dataPath(kDictionaryFile).c_str()); }

bool file_exists(const char* path) { return access(path, F_OK) == 0; }

}  // namespace zo::host

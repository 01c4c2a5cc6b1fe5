#include "host/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/saturate.h"
#include "host/descriptor.h"
#include "host/log.h"
#include "platform/platform.h"

namespace zo::host {
namespace {

struct CloseFile {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, CloseFile>;

// A kept file takes the first free name of these, or the last when none is free.
constexpr int kKeptNames = 10;

bool canStat(const std::string& path) {
  size_t size = 0;
  return measureFile(path.c_str(), size) == ZO_OK;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string keptName(const std::string& path) {
  std::string name = path + ".bak";
  for (int number = 1; number < kKeptNames && mayExist(name.c_str()); ++number) {
    name = path + ".bak." + std::to_string(number);
  }
  return name;
}

// Reads a whole file of app_db. `sequel` ends each message, and says what happens after the failure.
ZoStatus loadPrivateFile(const char* name, std::span<uint8_t> buffer, int32_t& length, const char* function,
                         const char* sequel) {
  const std::string path = dbPath(name);
  size_t size = 0;
  if (const ZoStatus status = measureFile(path.c_str(), size)) {
    kLog.info("[%s] %s%s", function, describeMeasureFailure(status), sequel);
    return status;
  }
  length = saturate<int32_t>(size);
  if (size > buffer.size()) {
    kLog.warning("[%s] File is larger than given buffer.(File size:%zu)%s", function, size, sequel);
    return ZO_ERR_GENERAL;
  }

  const Transfer read = readFile(path.c_str(), buffer.first(size));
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

ZoStatus measureFile(const char* path, size_t& size) {
  struct stat facts;
  if (stat(path, &facts) != 0) return errno == ENOENT ? ZO_ERR_FILE_OPEN : ZO_ERR_FILE_STAT;
  size = saturate<size_t>(facts.st_size);
  return ZO_OK;
}

const char* describeMeasureFailure(ZoStatus status) {
  return status == ZO_ERR_FILE_OPEN ? "File not found." : "Error occur while execute stat.";
}

Transfer readFile(const char* path, std::span<uint8_t> buffer) {
  const File file{platform::openFile(path, "rb")};
  if (!file) return {};
  const size_t count = std::fread(buffer.data(), 1, buffer.size(), file.get());
  return {.opened = true, .count = count, .succeeded = !std::ferror(file.get())};
}

Transfer writeFile(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string draft = path + ".tmp";
  FILE* file = platform::openFile(draft.c_str(), "wb");
  if (!file) return {};

  std::setvbuf(file, nullptr, _IONBF, 0);  // so that the count is what has reached the file
  const size_t count = std::fwrite(bytes.data(), 1, bytes.size(), file);
  const bool stored = count == bytes.size() && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  const bool succeeded = stored && closed && platform::renameFile(draft.c_str(), path.c_str()) && syncFolderOf(path);
  if (!succeeded) platform::removeFile(draft.c_str());
  return {.opened = true, .count = count, .succeeded = succeeded};
}

bool mayExist(const char* path) {
  size_t size = 0;
  return measureFile(path, size) != ZO_ERR_FILE_OPEN;
}

bool syncFolderOf(const std::string& path) { return platform::syncFolder(folderOf(path).c_str()); }

bool removeDurably(const std::string& path) {
  if (!platform::removeFile(path.c_str())) return false;
  syncFolderOf(path);  // a removal that a power cut takes back costs nothing
  return true;
}

std::optional<std::string> keepAside(const std::string& path) {
  std::string kept = keptName(path);
  if (!platform::renameFile(path.c_str(), kept.c_str())) return std::nullopt;
  syncFolderOf(kept);  // if this fails, so does the sync after the save that follows
  return kept;
}

ZoStatus saveDB(const char* name, std::span<const uint8_t> bytes, const char* function, const char* kind) {
  const std::string path = dbPath(name);
  const Transfer written = writeFile(path, bytes);
  if (written.succeeded) return ZO_OK;
  if (written.opened) {
    kLog.error("[%s] fwrite() failed. Data written size = %zu (should be %zu)", function, written.count, bytes.size());
  } else {
    kLog.error("[%s] %s file open failed (%s)", function, kind, path.c_str());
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
  const File file{fdopen(descriptor, "rb")};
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

// A file that cannot be measured may still hold words, and the migration reads it, or leaves it for the next start.
bool IS_UDB_EXIST() { return mayExist(dataPath(kDictionaryFile).c_str()); }

bool file_exists(const char* path) { return access(path, F_OK) == 0; }

}  // namespace zo::host

// All that differs between a phone and a desktop: the log, the packaged assets, the private data folder, and the heap
// and the file system as the host uses them.
#pragma once

#include <jni.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zo::platform {

enum class LogPriority { Debug = 3, Info = 4, Warning = 5, Error = 6 };

[[gnu::format(printf, 3, 0)]] void writeLog(LogPriority priority, const char* tag, const char* format,
                                            va_list arguments);

// Where the application may keep files; without a trailing slash.
std::string dataFolder();
inline constexpr char kDeviceDataFolder[] = "/data/data/com.vel.android.velime";

// A zeroed block, to be given back with std::free; null on failure.
void* allocate(size_t size);

// The calls of the system on the host's data files. Each fails with errno set, and none fails for being interrupted:
// it is asked again. A file's content survives a power cut once it is synced, but a change of a folder's entries, such
// as a file renamed, made or removed, only once the folder is synced. The data folder may be a link, as to a folder
// that its user keeps elsewhere; nothing below it is followed, neither a file nor a folder such as app_db, so a link
// planted in the data folder is a name like any other, never a way out of it. A path outside the data folder has only
// its last step taken as it is.

// What a link, a folder, a FIFO or a device in the place of a data file fails with: the host reads and writes regular
// files only, and tells this from a missing file (ENOENT).
inline constexpr int kNotRegularFile = ENXIO;

struct FileFacts {
  bool regular = false;  // a link is not, whatever it points to
  bool folder = false;   // nor is it a folder
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since the epoch
  uint64_t device = 0;   // with the inode, which file this is, whatever its names
  uint64_t inode = 0;
};

// Describes the path itself, not what a link there points to.
bool inspect(const char* path, FileFacts& facts);

// An open data file, closed when it goes unless close() did so first.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // A regular file, to read. It is opened so that a FIFO or a device cannot block; anything but a regular file fails
  // with kNotRegularFile.
  static File openToRead(const std::string& path);
  // A new file, to write, that only its owner may read or write whatever the umask. A name already taken, by a link
  // too, fails with EEXIST.
  static File createPrivate(const std::string& path);

  explicit operator bool() const { return descriptor_ >= 0; }
  const std::string& path() const { return path_; }
  // As the file was when it was opened.
  const FileFacts& facts() const { return facts_; }

  // Reads until the buffer is full or the file ends, and gives whether no call failed. `count` is what was read.
  bool read(std::span<uint8_t> buffer, size_t& count);
  // Writes all the bytes, and gives whether they all went. `count` is what was written.
  bool write(std::span<const uint8_t> bytes, size_t& count);
  // Makes what was written outlive a power cut.
  bool sync();
  // A close that fails may have lost what was written. The descriptor is gone either way.
  bool close();

 private:
  File(int descriptor, std::string path, const FileFacts& facts);

  int descriptor_ = -1;
  std::string path_;
  FileFacts facts_;
};

bool renameFile(const char* from, const char* to);
// A second name for a file, which keeps its first; a link at `from` gets the second name itself.
bool linkFile(const char* from, const char* to);
// A file, a link or an empty folder.
bool removeFile(const char* path);
bool syncFolder(const char* folder);
// A new folder that only its owner may enter, whatever the umask.
bool makeFolder(const char* path);
// The names in a folder, without "." and "..".
bool listFolder(const char* folder, std::vector<std::string>& names);

// One engine owns a data folder at a time: this takes a lock on the file "lock" in it, and holds it for the life of
// the process. Asked again for the folder it holds, it answers at once; asked for another, it lets the first go.
// Another process that holds the folder makes it answer Taken (errno EWOULDBLOCK); anything but a regular file at the
// lock's name, NotAFile, for the caller to move away; a file system that has no locks, Unsupported; any other failure
// is Failed. The lock file only its owner may read or write, whatever an older one allowed.
enum class FolderLock { Held, Taken, NotAFile, Unsupported, Failed };
inline constexpr char kLockFile[] = "lock";
FolderLock lockDataFolder(const std::string& folder);
// Lets the folder go, as the end of the process would.
void releaseDataFolder();

// The int field of java.io.FileDescriptor that holds the number.
const char* descriptorFieldName();

// Takes the assets from an android.content.res.AssetManager from now on. If that fails, there are none.
bool attachAssets(JNIEnv* env, jobject assetManager);
bool hasAssets();

// One asset, open for as long as this lives. There must be assets.
class Asset {
 public:
  explicit Asset(const char* name);
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  ~Asset();

  bool isOpen() const { return handle_ != nullptr; }

  // For an open asset. The buffer is null only when the content cannot be had, not when it is empty.
  const void* buffer() const;
  size_t length() const;

 private:
  void* handle_;
};

}  // namespace zo::platform

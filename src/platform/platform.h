// All that differs between a phone and a desktop: the log, the packaged assets, the private data folder, and the heap
// and the file system as the host uses them.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

namespace zo::platform {

enum class LogPriority { Debug = 3, Info = 4, Warning = 5, Error = 6 };

[[gnu::format(printf, 3, 0)]] void writeLog(LogPriority priority, const char* tag, const char* format,
                                            va_list arguments);

// Where the application may keep files; without a trailing slash.
std::string dataFolder();
inline constexpr char kDeviceDataFolder[] = "/data/data/com.vel.android.velime";

// A zeroed block, to be given back with std::free; null on failure.
void* allocate(size_t size);

// The calls of the C library, which set errno on failure. A file's content survives a power cut once it is synced, but
// a change of a folder's entries, such as a file renamed, made or removed, only once the folder is synced.
FILE* openFile(const char* path, const char* mode);
bool renameFile(const char* from, const char* to);
bool removeFile(const char* path);
bool syncFolder(const char* folder);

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

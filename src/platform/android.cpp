// The platform on a phone.
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <android/log.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace zo::platform {
namespace {

jobject gAssetOwner;  // the native manager lives only as long as its Java object
AAssetManager* gAssetManager;

}  // namespace

void writeLog(LogPriority priority, const char* tag, const char* format, va_list arguments) {
  __android_log_vprint(static_cast<int>(priority), tag, format, arguments);
}

std::string dataFolder() { return kDeviceDataFolder; }

void* allocate(size_t size) { return std::calloc(size, 1); }

// Close-on-exec, as every descriptor of the library.
FILE* openFile(const char* path, const char* mode) {
  std::array<char, 8> closingMode{};
  std::snprintf(closingMode.data(), closingMode.size(), "%se", mode);
  return std::fopen(path, closingMode.data());
}

bool renameFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool removeFile(const char* path) { return std::remove(path) == 0; }

bool syncFolder(const char* folder) {
  const int descriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced;
}

const char* descriptorFieldName() { return "descriptor"; }

bool attachAssets(JNIEnv* env, jobject assetManager) {
  if (gAssetOwner) env->DeleteGlobalRef(gAssetOwner);
  gAssetOwner = assetManager ? env->NewGlobalRef(assetManager) : nullptr;
  gAssetManager = gAssetOwner ? AAssetManager_fromJava(env, gAssetOwner) : nullptr;
  return hasAssets();
}

bool hasAssets() { return gAssetManager != nullptr; }

Asset::Asset(const char* name) : handle_{AAssetManager_open(gAssetManager, name, AASSET_MODE_BUFFER)} {}

Asset::~Asset() {
  if (handle_) AAsset_close(static_cast<AAsset*>(handle_));
}

// An empty asset, such as the word list "mdb_none", has nothing to map and so need not have a buffer.
const void* Asset::buffer() const { return length() == 0 ? "" : AAsset_getBuffer(static_cast<AAsset*>(handle_)); }

size_t Asset::length() const { return static_cast<size_t>(AAsset_getLength(static_cast<AAsset*>(handle_))); }

}  // namespace zo::platform

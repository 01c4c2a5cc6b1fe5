// The platform on a phone.
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <android/log.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/requests.h"

namespace zo::platform {
namespace {

jobject gAssetOwner;  // the native manager lives only as long as its Java object
AAssetManager* gAssetManager;

}  // namespace

void writeLog(LogPriority priority, const char* tag, const char* format, va_list arguments) {
  __android_log_vprint(static_cast<int>(priority), tag, format, arguments);
}

std::string dataFolder() { return kDeviceDataFolder; }

bool admitted(const SystemRequest& /*request*/) { return true; }

void* allocate(size_t size) { return std::calloc(size, 1); }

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

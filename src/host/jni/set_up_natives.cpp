// The natives that start the engine and give it its languages.
#include <fcntl.h>

#include <array>
#include <cinttypes>
#include <utility>

#include "host/descriptor.h"
#include "host/jni/natives.h"
#include "host/log.h"
#include "platform/platform.h"
#include "zo/state.h"

namespace zo::host {
namespace {

constexpr jint kRunning = 1;
constexpr jsize kSlots = kSlotCount;

// The application's own descriptor, which is not ours to close.
int descriptorNumber(JNIEnv* env, jobject descriptor) {
  if (!descriptor) return kNoDescriptor;
  const jclass javaClass = env->FindClass("java/io/FileDescriptor");
  const jfieldID field = javaClass ? env->GetFieldID(javaClass, platform::descriptorFieldName(), "I") : nullptr;
  if (field) return env->GetIntField(descriptor, field);

  env->ExceptionClear();
  kBridgeLog.error("[jniGetFDFromFileDescriptor] Can not get %s!\n",
                   javaClass ? "descriptor field" : "FileDescriptor class");
  return kNoDescriptor;
}

bool haveOneElementPerSlot(JNIEnv* env, jarray ids, jarray descriptors, jarray offsets, jarray lengths) {
  if (!ids || !descriptors || !offsets || !lengths) {
    kBridgeLog.error("[nativeSetLanguage] Parameter is null! Nothing change.");
    return false;
  }
  if (const jsize count = env->GetArrayLength(ids); count != kSlots) {
    kBridgeLog.error("[nativeSetLanguage] Illegal, amount of languages is %d. Nothing change.", count);
    return false;
  }
  for (const jarray array : {descriptors, offsets, lengths}) {
    if (env->GetArrayLength(array) == kSlots) continue;
    kBridgeLog.error(
        "[nativeSetLanguage] Illegal, amount of file information is not equal to amount of language ID! "
        "Nothing change.");
    return false;
  }
  return true;
}

bool isFilePosition(jlong value) { return value >= 0 && std::in_range<int32_t>(value); }

// The arguments of Zo_SetLanguage, with the duplicated descriptors owned until they are handed over.
class LanguageRequest {
 public:
  bool add(JNIEnv* env, jsize slot, uint32_t id, jobject descriptor, jlong offset, jlong length) {
    if (isFilePosition(offset) && isFilePosition(length)) {
      files_[slot].reset(jniGetFDFromFileDescriptor(env, descriptor));
    }
    if (!files_[slot]) {
      kBridgeLog.error("[nativeSetLanguage] #%d langID(0x%08x): some file parameter error (fd=%d, dataOffset=%" PRId64
                       ", dataLen=%" PRId64 "), skip language change!",
                       slot, id, descriptorNumber(env, descriptor), int64_t{offset}, int64_t{length});
      return false;
    }
    ids_[slot] = id;
    offsets_[slot] = static_cast<int32_t>(offset);
    lengths_[slot] = static_cast<int32_t>(length);
    return true;
  }

  void submit() {
    const std::array descriptors{files_[0].release(), files_[1].release()};
    Zo_SetLanguage(ids_.data(), descriptors.data(), offsets_.data(), lengths_.data());
  }

 private:
  std::array<uint32_t, kSlotCount> ids_{};
  std::array<Descriptor, kSlotCount> files_;
  std::array<int32_t, kSlotCount> offsets_{};
  std::array<int32_t, kSlotCount> lengths_{};
};

}  // namespace

ZoStatus initAsset(JNIEnv* env, jobject assetManager) {
  if (platform::attachAssets(env, assetManager)) return ZO_OK;
  kBridgeLog.error("Couldn't get AssetManager native peer\n");
  return ZO_FAILED;
}

jint nativeInitial(JNIEnv* env, jobject /*receiver*/, JavaAssetManager* assetManager) {
  if (isNativeInitiated) return kRunning;
  initAsset(env, assetManager);  // the private copies of the files may do without assets
  if (Zo_Init() != ZO_OK) {
    kBridgeLog.error("[Java_Zo_nativeLoad] Native side initialization failed.");
    return ZO_FAILED;
  }
  isNativeInitiated = 1;
  kBridgeLog.info("[Java_Zo_nativeLoad] Native side initialization done.");
  return kRunning;
}

// The copy is closed on exec, so that no program that the process may start inherits the database file.
int jniGetFDFromFileDescriptor(JNIEnv* env, jobject descriptor) {
  const int number = descriptorNumber(env, descriptor);
  return number < 0 ? kNoDescriptor : fcntl(number, F_DUPFD_CLOEXEC, 0);
}

void nativeSetLanguage(JNIEnv* env, jintArray ids, JavaDescriptorArray* descriptors, jlongArray offsets,
                       jlongArray lengths) {
  if (!haveOneElementPerSlot(env, ids, descriptors, offsets, lengths)) return;
  std::array<jint, kSlotCount> id;
  std::array<jlong, kSlotCount> offset;
  std::array<jlong, kSlotCount> length;
  env->GetIntArrayRegion(ids, 0, kSlots, id.data());
  env->GetLongArrayRegion(offsets, 0, kSlots, offset.data());
  env->GetLongArrayRegion(lengths, 0, kSlots, length.data());
  if (id[0] == VEL_LIDNone) {
    return kBridgeLog.error("[nativeSetLanguage] There is no valid languages ID. Nothing change.");
  }

  LanguageRequest request;
  for (jsize slot = 0; slot < kSlots && id[slot] != VEL_LIDNone; ++slot) {
    const jobject descriptor = env->GetObjectArrayElement(descriptors, slot);
    if (!request.add(env, slot, id[slot], descriptor, offset[slot], length[slot])) return;
  }
  request.submit();
}

}  // namespace zo::host

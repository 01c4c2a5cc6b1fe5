// From a C++ function to an entry of a method table. The Java signature is derived from the function's type, so the
// two cannot drift apart, and every native but the start-up is kept away from an engine that has not been started.
#pragma once

#include <jni.h>

#include <array>
#include <string_view>
#include <type_traits>

#include "host/jni/natives.h"
#include "zo/state.h"

namespace zo::host {

// clang-format off
template <typename T> inline constexpr std::string_view kTypeCode = T::kIsNoJavaType;
template <> inline constexpr std::string_view kTypeCode<void> = "V";
template <> inline constexpr std::string_view kTypeCode<jboolean> = "Z";
template <> inline constexpr std::string_view kTypeCode<jchar> = "C";
template <> inline constexpr std::string_view kTypeCode<jint> = "I";
template <> inline constexpr std::string_view kTypeCode<jfloat> = "F";
template <> inline constexpr std::string_view kTypeCode<jcharArray> = "[C";
template <> inline constexpr std::string_view kTypeCode<jintArray> = "[I";
template <> inline constexpr std::string_view kTypeCode<jlongArray> = "[J";
template <> inline constexpr std::string_view kTypeCode<jstring> = "Ljava/lang/String;";
template <> inline constexpr std::string_view kTypeCode<JavaInteger*> = "Ljava/lang/Integer;";
template <> inline constexpr std::string_view kTypeCode<JavaDescriptorArray*> = "[Ljava/io/FileDescriptor;";
template <> inline constexpr std::string_view kTypeCode<JavaAssetManager*> = "Landroid/content/res/AssetManager;";
// clang-format on

template <typename Result, typename... Args>
inline constexpr auto kSignature = [] {
  std::array<char, (kTypeCode<Args>.size() + ... + kTypeCode<Result>.size()) + sizeof "()"> text{};
  size_t length = 0;
  for (const std::string_view part :
       {std::string_view{"("}, kTypeCode<Args>..., std::string_view{")"}, kTypeCode<Result>}) {
    for (const char character : part) text[length++] = character;
  }
  return text;
}();

template <typename Result, typename... Args>
JNINativeMethod tableEntry(const char* name, Result (*function)(JNIEnv*, jobject, Args...)) {
  return {const_cast<char*>(name), const_cast<char*>(kSignature<Result, Args...>.data()),
          reinterpret_cast<void*>(function)};
}

// What an int result is. Before start-up a status is a failure, and a number is 0 like every other kind of result.
enum IntResult : jint { kStatus = ZO_ERR_GENERAL, kNumber = 0 };

template <auto kNative, IntResult kRefusal, typename Result, typename... Args>
Result afterStartUp(JNIEnv* env, jobject /*receiver*/, Args... args) {
  if (isNativeInitiated) return kNative(env, args...);
  if constexpr (std::is_same_v<Result, jint>) return kRefusal;
  return Result();
}

// A native of natives.h.
template <auto kNative, IntResult kRefusal = kStatus>
JNINativeMethod native(const char* name) {
  return [name]<typename Result, typename... Args>(Result (*)(JNIEnv*, Args...)) {
    return tableEntry(name, afterStartUp<kNative, kRefusal, Result, Args...>);
  }(kNative);
}

template <auto kFacade, typename JavaType>
struct Forwarder;

template <auto kFacade, typename Result, typename... Args>
struct Forwarder<kFacade, Result(Args...)> {
  static Result call(JNIEnv* /*env*/, Args... args) { return static_cast<Result>(kFacade(args...)); }
};

// A native of the given type that only hands its numbers to the facade.
template <typename JavaType, auto kFacade, IntResult kRefusal = kStatus>
JNINativeMethod plain(const char* name) {
  return native<Forwarder<kFacade, JavaType>::call, kRefusal>(name);
}

}  // namespace zo::host

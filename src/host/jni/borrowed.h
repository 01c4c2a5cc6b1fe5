// The content of Java strings and arrays, borrowed for a scope. A null reference and a refusal by the virtual machine
// look alike: the guard tests false, and no exception is left pending, since the natives report by status.
#pragma once

#include <jni.h>

#include <cstdint>

#include "lum/types.h"

namespace zo::host {

static_assert(sizeof(jchar) == sizeof(LUMSYMB));

// `Access` says how one kind of reference is measured, taken and given back.
template <typename Access>
class Borrowed {
 public:
  using Reference = typename Access::Reference;
  using Element = typename Access::Element;

  Borrowed(JNIEnv* env, Reference reference)
      : env_{env},
        reference_{reference},
        length_{reference ? Access::length(env, reference) : 0},
        data_{reference ? Access::take(env, reference) : nullptr} {
    if (!data_) env->ExceptionClear();
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;
  ~Borrowed() {
    if (data_) Access::giveBack(env_, reference_, data_);
  }

  explicit operator bool() const { return data_ != nullptr; }
  Element* data() const { return data_; }
  int32_t length() const { return length_; }

 private:
  JNIEnv* env_;
  Reference reference_;
  int32_t length_;
  Element* data_;
};

struct StringAccess {
  using Reference = jstring;
  using Element = const LUMSYMB;

  static jsize length(JNIEnv* env, jstring text) { return env->GetStringLength(text); }
  static Element* take(JNIEnv* env, jstring text) {
    return reinterpret_cast<Element*>(env->GetStringChars(text, nullptr));
  }
  static void giveBack(JNIEnv* env, jstring text, Element* units) {
    env->ReleaseStringChars(text, reinterpret_cast<const jchar*>(units));
  }
};

inline constexpr jint kCopyBack = 0;  // the release mode that jni.h has no name for

template <jint kReleaseMode>
struct CharArrayAccess {
  using Reference = jcharArray;
  using Element = LUMSYMB;

  static jsize length(JNIEnv* env, jcharArray array) { return env->GetArrayLength(array); }
  static Element* take(JNIEnv* env, jcharArray array) {
    return reinterpret_cast<Element*>(env->GetCharArrayElements(array, nullptr));
  }
  static void giveBack(JNIEnv* env, jcharArray array, Element* units) {
    env->ReleaseCharArrayElements(array, reinterpret_cast<jchar*>(units), kReleaseMode);
  }
};

template <typename T>
struct CriticalAccess {
  using Reference = jarray;
  using Element = const T;

  static jsize length(JNIEnv* env, jarray array) { return env->GetArrayLength(array); }
  static Element* take(JNIEnv* env, jarray array) {
    return static_cast<Element*>(env->GetPrimitiveArrayCritical(array, nullptr));
  }
  static void giveBack(JNIEnv* env, jarray array, Element* elements) {
    env->ReleasePrimitiveArrayCritical(array, const_cast<T*>(elements), JNI_ABORT);
  }
};

using StringChars = Borrowed<StringAccess>;
using ReadChars = Borrowed<CharArrayAccess<JNI_ABORT>>;
using WrittenChars = Borrowed<CharArrayAccess<kCopyBack>>;

// The virtual machine may stand still while an array is pinned: copy from it, and nothing else.
template <typename T>
using Pinned = Borrowed<CriticalAccess<T>>;

}  // namespace zo::host

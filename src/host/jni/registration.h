// Binding natives to a Java class. JNI_OnLoad, which jni.h declares, does it for the application's four.
#pragma once

#include <jni.h>

#include "lum/types.h"

namespace zo::host {

LUM_API bool registerNativeMethods(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count);

}  // namespace zo::host

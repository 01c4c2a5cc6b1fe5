// The natives that do more than hand numbers to the facade. Whatever Java passes, null included, gets a status.
#pragma once

#include <jni.h>

#include <cstdint>

#include "zo/facade.h"

namespace zo::host {

// References that jni.h has no types of their own for.
struct JavaInteger : _jobject {};
struct JavaAssetManager : _jobject {};
struct JavaDescriptorArray : _jobjectArray {};

// 1 once the engine runs, else -1; the next call then tries again. This one is called by Java directly.
jint nativeInitial(JNIEnv* env, jobject receiver, JavaAssetManager* assetManager);
LUM_API ZoStatus initAsset(JNIEnv* env, jobject assetManager);

// Each array has an element for each slot. A fault in them is logged and changes nothing.
void nativeSetLanguage(JNIEnv* env, jintArray ids, JavaDescriptorArray* descriptors, jlongArray offsets,
                       jlongArray lengths);
// A duplicate of the object's descriptor, closed on exec, or -1.
LUM_API int jniGetFDFromFileDescriptor(JNIEnv* env, jobject descriptor);

// Input. A tap with a coordinate of -1 is a press of `key`; a trace is a run of x, y pairs.
jint nativeProcessTap(JNIEnv* env, jint key, jint x, jint y);
jint nativeProcessTapOnly(JNIEnv* env, jint key, jint x, jint y);
jint nativeProcessTrace(JNIEnv* env, jintArray coordinates);
// `points` is as large as gTracePoints, and a longer trace is thinned to that. Gives their number, or ZO_FAILED.
LUM_API int32_t rawData2TracePoints(JNIEnv* env, jintArray coordinates, LUMTracePoint_s* points);
jchar nativeSTMGetKeySymbol(JNIEnv* env, jint x, jint y);
jint nativeContextFill(JNIEnv* env, jstring text);
jint nativeReselectWord(JNIEnv* env, jstring word);

// Candidates; null where there is none.
jstring nativeGetCandString(JNIEnv* env, jint index);
jstring nativeGetSubstituteString(JNIEnv* env, jint index);
jstring nativeGetExactWord(JNIEnv* env);
jstring nativeGetWCLString(JNIEnv* env);  // all of them, joined by "|"
jint nativeNoteWordCommit(JNIEnv* env, jstring word);
jint nativeNoteWordChanged(JNIEnv* env, jstring text, jint start, jint length, jstring newWord);

// The user's words.
jint nativeDLMAddWord(JNIEnv* env, jstring word);
jint nativeDLMDelWord(JNIEnv* env, jstring word);
jint nativeDLMGetWordAll(JNIEnv* env, jcharArray listing);
jint nativeDLMFlush(JNIEnv* env);  // does nothing: saving is nativeDLMExport
jint nativeIsKnownWord(JNIEnv* env, jcharArray chars, jint length);
jint nativeScanArticleForCustomWord(JNIEnv* env, jcharArray article);
jint nativeASDBAddWord(JNIEnv* env, jcharArray shortcut, jcharArray expansion);

// The smart editor. The three Integer objects are overwritten, so they must not be cached boxes.
jint nativeSMEinit(JNIEnv* env, jstring text);
jint nativeSMEfindNextError(JNIEnv* env, JavaInteger* start, JavaInteger* length, JavaInteger* candidateCount);
jstring nativeSMEgetCandidate(JNIEnv* env, jint index);
jint nativeSMEfinish(JNIEnv* env);

inline jstring newString(JNIEnv* env, const LUMSYMB* units, int32_t length) {
  return env->NewString(reinterpret_cast<const jchar*>(units), length);
}

}  // namespace zo::host
